// The current pupil: "alunno.att", three text lines in Windows-1252 ended by CR LF, and the
// results key, the 8-character stem of the pupil's results files, derived from line 1.
#pragma once

#include <QByteArray>
#include <QString>

struct PupilLines {
    QByteArray Line1, Line2, Line3;
};

inline constexpr const char* PupilFileName = "alunno.att";
inline constexpr int PupilLineMax = 255;

bool PupilFileExists(const QString& workDir);

// The first three lines (missing lines empty, each cut to 255 characters, CR LF, LF or CR
// ending a line). Reads no further than the end of the third line and holds no more than
// 255 characters of a line, however large the file. Throws IoError when the file is missing
// or unreadable.
PupilLines ReadPupilFile(const QString& workDir);
PupilLines ParsePupilFile(const QByteArray& bytes);

// Writes the three lines, each followed by CR LF, through a temporary file renamed into
// place, so a crash leaves the old file or the new one, never half of one.
void WritePupilFile(const QString& workDir, const PupilLines& lines);

// First 8 characters of line 1, every blank among them turned into "_".
QByteArray ResultsKey(const QByteArray& line1);

// A line as the name dialog may store it: line breaks and other control characters
// (pasted text) dropped, cut to 255 characters.
QByteArray CleanPupilLine(const QByteArray& line);

class Feedback;

// The name dialog: getname with the held lines and a flag of 1; the lines it returns, cleaned,
// are written to the pupil file and then become the held lines. Throws IoError when writing
// fails, the held lines and the file as they were.
void AskPupilName(Feedback& feedback, PupilLines& lines, const QString& workDir);
