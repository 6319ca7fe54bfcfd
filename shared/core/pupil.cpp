#include "pupil.h"

#include "posixfile.h"

#include "../feedback/feedback.h"

#include <QDir>
#include <fcntl.h>

namespace {
QString PupilPath(const QString& workDir) { return QDir(workDir).filePath(QLatin1String(PupilFileName)); }
}  // namespace

bool PupilFileExists(const QString& workDir) { return FileExists(PupilPath(workDir)); }

PupilLines ParsePupilFile(const QByteArray& bytes) {
    QByteArray lines[3];
    qsizetype pos = 0;
    for (auto& line : lines) {
        if (pos >= bytes.size()) break;
        qsizetype end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        line = bytes.mid(pos, std::min<qsizetype>(end - pos, PupilLineMax));
        pos = end;
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return {lines[0], lines[1], lines[2]};
}

PupilLines ReadPupilFile(const QString& workDir) {
    PosixFile f(PupilPath(workDir), O_RDONLY, QLatin1String(PupilFileName));
    return ParsePupilFile(f.ReadAll());
}

void WritePupilFile(const QString& workDir, const PupilLines& lines) {
    const QByteArray data = lines.Line1 + "\r\n" + lines.Line2 + "\r\n" + lines.Line3 + "\r\n";
    WriteFileAtomically(PupilPath(workDir), data, QLatin1String(PupilFileName));
}

QByteArray ResultsKey(const QByteArray& line1) {
    QByteArray key = line1.left(8);
    key.replace(' ', '_');
    return key;
}

QByteArray CleanPupilLine(const QByteArray& line) {
    QByteArray out;
    out.reserve(line.size());
    for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) continue;
        out.append(c);
    }
    return out.left(PupilLineMax);
}

void AskPupilName(Feedback& feedback, PupilLines& lines, const QString& workDir) {
    uint8_t flag = 1;
    QByteArray l1 = lines.Line1, l2 = lines.Line2, l3 = lines.Line3;
    feedback.getname(l1, l2, l3, flag);
    lines = {CleanPupilLine(l1), CleanPupilLine(l2), CleanPupilLine(l3)};
    WritePupilFile(workDir, lines);
}
