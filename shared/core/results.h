// The 80-byte result record, the pupil's results files (".rs1" not yet archived, ".rs2" the
// archive, ".rs3" an older archive) and the grading of a session.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct ResultRecord {
    static constexpr int Size = 80;

    QByteArray DateText;       // short text of 8
    QByteArray ExerciseCode;   // short text of 12
    QByteArray PupilNames;     // short text of 23
    QByteArray PupilGroup;     // short text of 2
    int32_t RightCount = 0;
    int32_t QuestionCount = 0;
    int32_t Extra1 = 0;
    int32_t Extra2 = 0;
    int32_t Extra3 = 0;
    int32_t Extra4 = 0;
    uint8_t ExtraKind = 0;

    std::array<unsigned char, Size> Encode() const;
    static ResultRecord Decode(const unsigned char* bytes);
};

// RightCount x 100 div QuestionCount, in 64 bits; 0 for a count of 0 or less, and within
// 0..100 whatever the counts (damaged files).
int ScorePercent(int32_t rightCount, int32_t questionCount);

// "R/Q (P%)", the result text of the viewer and of the printout.
QByteArray ResultText(const ResultRecord& record);

// The grade 1..5 for a percentage: 5 from the fourth threshold, 4 from the third, and so on.
int GradeFor(int scorePercent, const std::array<int32_t, 4>& thresholds);

// The file name of a results file: the key (Windows-1252) followed by the extension, as a
// UTF-8 path in the working directory. A key that would leave the directory ("/" or NUL in
// it) is a name the system does not accept: IoError.
QString ResultsFilePath(const QString& workDir, const QByteArray& key, const char* extension);
// The name shown in messages: key + extension.
QString ResultsFileDisplayName(const QByteArray& key, const char* extension);

// The lock that appends and archiving hold; a file of the working directory never deleted.
QString ResultsLockPath(const QString& workDir);

// Appends one record at the end of the last whole record of the file (a torn tail left by a
// crash is overwritten), creating the file when absent. Holds the results lock meanwhile,
// waiting for it a few seconds at most. A failed append leaves the file's whole records as
// they were (and no file when it made it), so the session is recorded once when the pupil
// stops again; when even that cannot be done, the error's note says so.
void AppendResultRecord(const QString& workDir, const QByteArray& key, const ResultRecord& record);

// Reads every whole record of a results file, oldest first.
std::vector<ResultRecord> ReadResultsFile(const QString& path, const QString& displayName);

// Bytes of a results file as records; what the readers and the fuzzer share.
std::vector<ResultRecord> DecodeResults(const QByteArray& bytes);

// Moves ".rs1" into the archive ".rs2"; an ".rs2" of more than limit records is first moved
// to ".rs3". Every session is in exactly one of the files at every moment, also when the
// archive is cut short: the new ".rs2" is written beside, ".rs1" is moved aside under a name of
// its own, the new ".rs2" renamed into place, the aside file deleted last, all under the
// results lock. A step that is refused leaves the files as they were; an archive that was cut
// short is finished first (and by the next append or viewer, FinishInterruptedArchive).
constexpr int ArchiveLimit = 500;
void ArchiveResults(const QString& workDir, const QByteArray& key, int limit = ArchiveLimit);

// Finishes an archive of the pupil's results that was cut short, so that the viewer shows each
// session once; true when there was none or it is finished now. Waits for no lock: false
// while another program holds it (that one finishes it) or when it cannot be done yet.
bool FinishInterruptedArchive(const QString& workDir, const QByteArray& key) noexcept;
