// SPDX-License-Identifier: MIT
#include "platform/core/PixelRuns.h"

#include <algorithm>
#include <cstring>

namespace orv {

// Packs a pixel array into tagged runs and unpacks it again. Packing scans for repeats and holds
// everything else back as pending literals, which are written just before the next run or at the
// end; unpacking walks the words once and checks each count before writing.
std::vector<uint32_t> PackPixelRuns(const uint32_t* px, size_t n) {
    std::vector<uint32_t> out;
    out.reserve(n / 4 + 16);
    size_t i = 0, lit = 0;  // lit: where the pending literals begin
    auto flush = [&](size_t end) {
        while (lit < end) {
            const size_t k = std::min<size_t>(end - lit, kPixelRun - 1);
            out.push_back(static_cast<uint32_t>(k));
            out.insert(out.end(), px + lit, px + lit + k);
            lit += k;
        }
    };
    while (i < n) {
        size_t j = i + 1;
        while (j < n && px[j] == px[i] && j - i < kPixelRun - 1) ++j;
        // A run costs two words, so a pair gains nothing by it and stays literal: A A B packs to
        // 3, A, A, B.
        if (j - i >= 3) {
            flush(i);
            out.push_back(kPixelRun | static_cast<uint32_t>(j - i));
            out.push_back(px[i]);
            lit = j;
        }
        i = j;
    }
    flush(n);
    return out;
}

bool UnpackPixelRuns(const uint32_t* in, size_t words, uint32_t* px, size_t n) {
    size_t at = 0, i = 0;
    while (i < words) {
        const uint32_t t = in[i++];
        const size_t k = t & ~kPixelRun;
        // `at` never passes n, so n - at cannot wrap around.
        if (k == 0 || k > n - at) return false;
        if (t & kPixelRun) {
            if (i >= words) return false;
            std::fill(px + at, px + at + k, in[i++]);
        } else {
            if (k > words - i) return false;
            std::memcpy(px + at, in + i, k * 4);
            i += k;
        }
        at += k;
    }
    return at == n;
}

}  // namespace orv
