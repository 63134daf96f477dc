#pragma once
#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>

namespace db {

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
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n));
        h = mix(h, fold(w));
    }
    return h ^ (h >> 29);
}

} // namespace db
