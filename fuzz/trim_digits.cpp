// A typed answer of any bytes and any length: what stays is the text from its first digit to
// its last one, or "0" when it holds no digit.
#include "fuzzcheck.h"

#include "core/trim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // callers never pass an empty answer
    const QByteArray typed = FuzzBytes(data, size);
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i] >= '0' && typed[i] <= '9') {
            if (first < 0) first = i;
            last = i;
        }
    }
    QByteArray answer = typed;
    TrimToDigits(answer);
    FUZZ_CHECK(answer == (first < 0 ? QByteArray("0") : typed.mid(first, last - first + 1)));
    return 0;
}
