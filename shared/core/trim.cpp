/*
 * Narrows a window of n characters starting at first from both ends, then cuts the answer once.
 */
#include "trim.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void TrimToDigits(QByteArray& answer) {
    qsizetype n = answer.size();
    qsizetype first = 0;
    while (first < answer.size() && !IsDigit(answer[first])) {
        if (n <= 1) {
            answer = "0";
            return;
        }
        ++first;
        --n;
    }
    if (n <= 0) {  // only reached by an empty answer, which callers never pass
        answer = "0";
        return;
    }
    // A digit stands at first, so the loop stops there at the latest: "a12b" goes from n = 3 to 2.
    while (!IsDigit(answer[first + n - 1])) {
        if (n <= 1) {
            answer = "0";
            return;
        }
        --n;
    }
    answer = answer.mid(first, n);
}
