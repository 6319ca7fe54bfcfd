// Bytes of a results file as the viewer and the printout read them: every whole record decodes
// into fields that stay inside their places, encodes back to the same fields, and gives a
// result text whose percentage is the truncated share of right answers.
#include "fuzzcheck.h"

#include "core/results.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t LittleEndian32(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = u << 8 | p[i];
    return static_cast<int32_t>(u);
}

QByteArray Text(const uint8_t* field, int capacity) {
    return QByteArray(reinterpret_cast<const char*>(field + 1), std::min<int>(field[0], capacity));
}

bool SameFields(const ResultRecord& a, const ResultRecord& b) {
    return a.DateText == b.DateText && a.ExerciseCode == b.ExerciseCode && a.PupilNames == b.PupilNames &&
           a.PupilGroup == b.PupilGroup && a.RightCount == b.RightCount && a.QuestionCount == b.QuestionCount &&
           a.Extra1 == b.Extra1 && a.Extra2 == b.Extra2 && a.Extra3 == b.Extra3 && a.Extra4 == b.Extra4 &&
           a.ExtraKind == b.ExtraKind;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<ResultRecord> records = DecodeResults(FuzzBytes(data, size));
    FUZZ_CHECK(records.size() == size / 80);

    for (size_t i = 0; i < records.size(); ++i) {
        const uint8_t* raw = data + 80 * i;
        const ResultRecord& r = records[i];
        FUZZ_CHECK(r.DateText == Text(raw + 0, 8));
        FUZZ_CHECK(r.ExerciseCode == Text(raw + 9, 12));
        FUZZ_CHECK(r.PupilNames == Text(raw + 22, 23));
        FUZZ_CHECK(r.PupilGroup == Text(raw + 46, 2));
        FUZZ_CHECK(r.RightCount == LittleEndian32(raw + 52));
        FUZZ_CHECK(r.QuestionCount == LittleEndian32(raw + 56));
        FUZZ_CHECK(r.Extra1 == LittleEndian32(raw + 60));
        FUZZ_CHECK(r.Extra4 == LittleEndian32(raw + 72));
        FUZZ_CHECK(r.ExtraKind == raw[76]);

        // Written again, the record keeps every counter byte and zeroes the padding.
        const auto encoded = r.Encode();
        FUZZ_CHECK(std::memcmp(encoded.data() + 52, raw + 52, 25) == 0);
        for (int k : {49, 50, 51, 77, 78, 79}) FUZZ_CHECK(encoded[k] == 0);
        FUZZ_CHECK(SameFields(ResultRecord::Decode(encoded.data()), r));

        const int percent = ScorePercent(r.RightCount, r.QuestionCount);
        if (r.QuestionCount <= 0) {
            FUZZ_CHECK(percent == 0);
        } else {
            const int64_t exact = int64_t{r.RightCount} * 100 / r.QuestionCount;
            FUZZ_CHECK(percent >= 0 && percent <= 100);
            if (exact >= 0 && exact <= 100) FUZZ_CHECK(percent == exact);
            else FUZZ_CHECK(percent == (exact < 0 ? 0 : 100));
        }
        const QByteArray text = ResultText(r);
        const QByteArray head = QByteArray::number(r.RightCount) + '/' + QByteArray::number(r.QuestionCount) + " (";
        FUZZ_CHECK(text.startsWith(head) && text.endsWith("%)"));
        FUZZ_CHECK(text.size() <= 2 * 11 + 2 + 11 + 2);
    }
    return 0;
}
