// Results files made in a test: a record as the exercise programs write them, and records
// joined into a file's bytes.
#pragma once

#include "core/results.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// A record as the exercise programs write them.
inline ResultRecord Record(const char* date, const char* code, int right, int count, int e1 = 0, int e2 = 0,
                           int e3 = 0, int e4 = 0, int kind = 0) {
    ResultRecord r;
    r.DateText = date;
    r.ExerciseCode = code;
    r.PupilNames = " ";
    r.RightCount = right;
    r.QuestionCount = count;
    r.Extra1 = e1;
    r.Extra2 = e2;
    r.Extra3 = e3;
    r.Extra4 = e4;
    r.ExtraKind = static_cast<uint8_t>(kind);
    return r;
}

inline QByteArray Bytes(const std::vector<ResultRecord>& records) {
    QByteArray out;
    for (const ResultRecord& r : records) {
        const auto b = r.Encode();
        out.append(reinterpret_cast<const char*>(b.data()), ResultRecord::Size);
    }
    return out;
}
