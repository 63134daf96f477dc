// The aggregate exact_sum(x, decimals) that every connection knows.
#include "platform/SqlCipher.h"

#include <cmath>
#include <cstdint>

namespace db::detail {

namespace {

constexpr int kMaxDecimals = 6;
// Significant decimal digits a REAL keeps faithfully.
constexpr int kRealDigits = 15;
// Far beyond any amount, and far from the 128-bit edge however many rows.
constexpr double kLargest = 1e20;

constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
                             10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
                             100000000000000LL, 1000000000000000LL};

// Starts zeroed.
struct Sum {
    __int128 units; // of 10^-decimals
    int decimals;
    bool any;
};

// v as a count of 10^-decimals, rounded half away from zero at the last digit
// it was written with: the given decimals, or fewer where the fifteen digits
// a REAL keeps end before them (v * 10000 in floating point would miss the
// cents of 9999999999999.99). False where v is no finite number below kLargest.
bool scaled(double v, int decimals, __int128 *out)
{
    const double a = std::fabs(v);
    if (!(a < kLargest))
        return false;
    // Below this the product stays well within half a step of the written value.
    const double exactProductBelow = double(kPow10[kRealDigits - decimals]);
    if (a < exactProductBelow) {
        *out = std::llround(v * double(kPow10[decimals]));
        return true;
    }
    int places = decimals;
    for (double limit = exactProductBelow; places > 0 && a >= limit; limit *= 10)
        --places;
    const double whole = std::trunc(v);
    // v - whole is exact: the fraction of a REAL is itself a REAL.
    *out = __int128(whole) * kPow10[decimals]
        + __int128(std::llround((v - whole) * double(kPow10[places]))) * kPow10[decimals - places];
    return true;
}

QByteArray plainText(__int128 units, int decimals)
{
    const bool negative = units < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(units + 1)) + 1
                                   : static_cast<unsigned __int128>(units);
    QByteArray digits;
    do {
        digits.prepend(char('0' + int(u % 10)));
        u /= 10;
    } while (u > 0 || digits.size() <= decimals);
    if (decimals > 0)
        digits.insert(digits.size() - decimals, '.');
    return negative ? '-' + digits : digits;
}

// The sum of this aggregate run; with allocate, made (zeroed) on the first
// call. The engine aligns its memory for 8 bytes; the 128-bit count needs 16,
// so the sum starts at the first such address of a block one alignment larger.
Sum *sumOf(sqlite3_context *ctx, bool allocate)
{
    void *p = sqlite3_aggregate_context(ctx, allocate ? int(sizeof(Sum) + alignof(Sum)) : 0);
    if (!p)
        return nullptr;
    const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(p) + alignof(Sum) - 1) & ~std::uintptr_t(alignof(Sum) - 1);
    return reinterpret_cast<Sum *>(at);
}

void step(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Sum *sum = sumOf(ctx, true);
    if (!sum) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const sqlite3_int64 decimals = sqlite3_value_int64(argv[1]);
    if (decimals < 0 || decimals > kMaxDecimals) {
        sqlite3_result_error(ctx, "exact_sum: decimals must be 0 to 6", -1);
        return;
    }
    __int128 units = 0;
    // Text is read as a number, as arithmetic reads it.
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        units = __int128(sqlite3_value_int64(argv[0])) * kPow10[decimals];
        break;
    default:
        if (!scaled(sqlite3_value_double(argv[0]), int(decimals), &units)) {
            sqlite3_result_error(ctx, "exact_sum: value out of range", -1);
            return;
        }
    }
    if (__builtin_add_overflow(sum->units, units, &sum->units)) {
        sqlite3_result_error(ctx, "exact_sum: integer overflow", -1);
        return;
    }
    sum->decimals = int(decimals);
    sum->any = true;
}

void finish(sqlite3_context *ctx)
{
    const Sum *sum = sumOf(ctx, false);
    if (!sum || !sum->any) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text(ctx, plainText(sum->units, sum->decimals).constData(), -1, SQLITE_TRANSIENT);
}

} // namespace

void registerExactSum(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "exact_sum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, step,
                               finish, nullptr);
}

} // namespace db::detail
