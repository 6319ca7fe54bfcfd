#include "pupil.h"

#include "posixfile.h"

#include "../feedback/feedback.h"

#include <QDir>
#include <fcntl.h>

namespace {
QString PupilPath(const QString& workDir) { return QDir(workDir).filePath(QLatin1String(PupilFileName)); }
}  // namespace

bool PupilFileExists(const QString& workDir) { return FileExists(PupilPath(workDir)); }

namespace {

// The first three lines as the bytes come, each cut to 255 characters while it is read: a
// line's tail is skipped, never held, however long the file.
class LineSplitter {
public:
    // Takes the next bytes of the file; false once the third line has ended.
    bool Feed(const char* p, qsizetype n) {
        for (qsizetype i = 0; i < n && line_ < 3; ++i) {
            const char c = p[i];
            if (afterCr_) {
                afterCr_ = false;
                if (c == '\n') continue;  // CR LF ends one line
            }
            if (c == '\r' || c == '\n') {
                afterCr_ = c == '\r';
                ++line_;
            } else if (lines_[line_].size() < PupilLineMax) {
                lines_[line_].append(c);
            }
        }
        return line_ < 3;
    }
    PupilLines Lines() const { return {lines_[0], lines_[1], lines_[2]}; }

private:
    QByteArray lines_[3];
    int line_ = 0;
    bool afterCr_ = false;
};

}  // namespace

PupilLines ParsePupilFile(const QByteArray& bytes) {
    LineSplitter lines;
    lines.Feed(bytes.constData(), bytes.size());
    return lines.Lines();
}

PupilLines ReadPupilFile(const QString& workDir) {
    PosixFile f(PupilPath(workDir), O_RDONLY, QLatin1String(PupilFileName));
    LineSplitter lines;
    char chunk[64 * 1024];
    int64_t offset = 0;
    for (;;) {
        const int64_t got = f.ReadSome(offset, chunk, sizeof chunk);
        if (got == 0 || !lines.Feed(chunk, got)) break;
        offset += got;
    }
    return lines.Lines();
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
    const PupilLines named{CleanPupilLine(l1), CleanPupilLine(l2), CleanPupilLine(l3)};
    // The launcher shows the pupil the file names: the new lines only once they are written.
    WritePupilFile(workDir, named);
    lines = named;
}
