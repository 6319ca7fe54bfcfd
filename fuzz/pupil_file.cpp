// "alunno.att" as found on disk, any bytes: three lines, CR LF, LF or CR ending each, every line
// at most 255 characters; the results key from line 1; a key that would leave the working
// directory refused; and a name from the dialog, cleaned, written and read back unchanged.
#include "fuzzcheck.h"

#include "core/ioerror.h"
#include "core/pupil.h"
#include "core/results.h"
#include "core/texts.h"

#include <QFileInfo>

namespace {

// The lines as a reader who splits on every line ending would see them.
QList<QByteArray> Lines(QByteArray b) {
    b.replace("\r\n", "\n");
    b.replace('\r', '\n');
    QList<QByteArray> parts = b.split('\n');
    while (parts.size() < 3) parts.append(QByteArray());
    for (auto& p : parts) p = p.left(PupilLineMax);
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchDir dir;
    const QByteArray bytes = FuzzBytes(data, size);

    const PupilLines lines = ParsePupilFile(bytes);
    const QList<QByteArray> expected = Lines(bytes);
    FUZZ_CHECK(lines.Line1 == expected[0] && lines.Line2 == expected[1] && lines.Line3 == expected[2]);

    dir.Clear();
    dir.Write(PupilFileName, bytes);
    const PupilLines read = ReadPupilFile(dir.Path());
    FUZZ_CHECK(read.Line1 == lines.Line1 && read.Line2 == lines.Line2 && read.Line3 == lines.Line3);

    const QByteArray key = ResultsKey(lines.Line1);
    FUZZ_CHECK(key.size() == std::min<qsizetype>(8, lines.Line1.size()));
    for (qsizetype i = 0; i < key.size(); ++i)
        FUZZ_CHECK(lines.Line1[i] == ' ' ? key[i] == '_' : key[i] == lines.Line1[i]);

    const bool leaves = key.contains('/') || key.contains('\0');
    try {
        const QString path = ResultsFilePath(dir.Path(), key, ".rs1");
        FUZZ_CHECK(!leaves);
        const QFileInfo info(path);
        FUZZ_CHECK(info.absolutePath() == QFileInfo(dir.Path()).absoluteFilePath());
        FUZZ_CHECK(info.fileName() == FromCp1252(key) + ".rs1");
    } catch (const IoError&) {
        FUZZ_CHECK(leaves);
    }

    PupilLines clean{CleanPupilLine(lines.Line1), CleanPupilLine(bytes), CleanPupilLine(lines.Line3)};
    for (const QByteArray* l : {&clean.Line1, &clean.Line2, &clean.Line3}) {
        FUZZ_CHECK(l->size() <= PupilLineMax);
        for (char c : *l) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        FUZZ_CHECK(CleanPupilLine(*l) == *l);
    }
    WritePupilFile(dir.Path(), clean);
    const PupilLines back = ReadPupilFile(dir.Path());
    FUZZ_CHECK(back.Line1 == clean.Line1 && back.Line2 == clean.Line2 && back.Line3 == clean.Line3);
    FUZZ_CHECK(!dir.Exists(QStringLiteral("alunno.att.tmp~")));
    return 0;
}
