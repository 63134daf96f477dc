#pragma once
#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>

namespace db {

// The last 1 to 7 bytes of a text as one little-endian word, the bytes above
// them zero: two loads that may overlap, where a copy of a variable length
// into a word would make the processor wait for the bytes to land.
inline quint64 tailWord(const char *p, qsizetype n)
{
    if (n >= 4) {
        quint32 lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return quint64(lo) | quint64(hi) << (8 * (n - 4));
    }
    if (n >= 2) {
        quint16 lo, hi;
        std::memcpy(&lo, p, 2);
        std::memcpy(&hi, p + n - 2, 2);
        return quint64(lo) | quint64(hi) << (8 * (n - 2));
    }
    return quint64(static_cast<unsigned char>(p[0]));
}

// A hash of stored text (UTF-8) for the tables that look many thousand cells
// up: eight bytes at a step. With foldAscii, Latin capitals hash as small
// letters, as a text column compares them (NOCASE); nothing else is folded.
inline quint64 hashUtf8(QByteArrayView t, bool foldAscii = false)
{
    constexpr quint64 ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    auto fold = [&](quint64 w) {
        if (!foldAscii)
            return w;
        // Per byte: an ASCII byte from 'A' to 'Z' gets 0x20 added.
        const quint64 low7 = w & ~highs;
        const quint64 atLeastA = low7 + ones * (0x80 - 'A');
        const quint64 aboveZ = low7 + ones * (0x7F - 'Z');
        return w | (((atLeastA ^ aboveZ) & ~w & highs) >> 2);
    };
    auto mix = [](quint64 h, quint64 w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15u;
        return h ^ (h >> 32);
    };
    const char *p = t.data();
    qsizetype n = t.size();
    quint64 h = 0x243F6A8885A308D3u ^ quint64(n);
    for (; n >= 8; n -= 8, p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = mix(h, fold(w));
    }
    if (n > 0)
        h = mix(h, fold(tailWord(p, n)));
    return h ^ (h >> 29);
}

} // namespace db
