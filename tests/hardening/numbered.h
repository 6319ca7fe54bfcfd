// Records that say who wrote them: record i of writer "tag" has its code, counts and date
// made from tag and i, so a reader can tell a whole record from a torn or foreign one by
// comparing all 80 bytes with the record that name and number should give.
#pragma once

#include "core/results.h"

#include <QByteArray>
#include <optional>
#include <string>

struct RecordId {
    std::string tag;
    int index = 0;
    bool operator<(const RecordId& o) const { return tag != o.tag ? tag < o.tag : index < o.index; }
    bool operator==(const RecordId& o) const { return tag == o.tag && index == o.index; }
};

inline ResultRecord NumberedRecord(const QByteArray& tag, int i) {
    int32_t mix = 0;
    for (char c : tag) mix = mix * 31 + static_cast<unsigned char>(c);
    ResultRecord r;
    r.DateText = QByteArray::number(10 + i % 89) + "/12/26";
    r.ExerciseCode = tag + '-' + QByteArray::number(i);
    r.PupilNames = " ";
    r.RightCount = i;
    r.QuestionCount = i + 1;
    r.Extra1 = (mix & 0x7fff) * 7919 + i;
    r.Extra2 = ~i;
    r.Extra3 = i * 31 + 5;
    r.Extra4 = -i;
    r.ExtraKind = static_cast<uint8_t>(i % 2);
    return r;
}

inline QByteArray NumberedBytes(const QByteArray& tag, int i) {
    const auto a = NumberedRecord(tag, i).Encode();
    return QByteArray(reinterpret_cast<const char*>(a.data()), ResultRecord::Size);
}

// Who wrote these 80 bytes, or nothing when they are not exactly a numbered record.
inline std::optional<RecordId> IdOf(const QByteArray& bytes80) {
    const ResultRecord r = ResultRecord::Decode(reinterpret_cast<const unsigned char*>(bytes80.constData()));
    const qsizetype dash = r.ExerciseCode.lastIndexOf('-');
    if (dash <= 0) return std::nullopt;
    bool ok = false;
    const int i = r.ExerciseCode.mid(dash + 1).toInt(&ok);
    const QByteArray tag = r.ExerciseCode.left(dash);
    if (!ok || i < 0 || NumberedBytes(tag, i) != bytes80) return std::nullopt;
    return RecordId{tag.toStdString(), i};
}
