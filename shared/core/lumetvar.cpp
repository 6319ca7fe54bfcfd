/*
 * Turns a finished session into a stored record and a grade on screen, and starts other programs
 * from the working directory. Recording keeps a fixed order: the record is built in memory, the
 * pupil file supplies the results key, the record is appended, and then the grade is set and
 * shown. An IoError from the pupil file or the append therefore leaves Grade at its earlier value.
 */
#include "lumetvar.h"

#include "pupil.h"
#include "texts.h"

#include <QDir>
#include <QProcess>

LumetVar::LumetVar(const Environment& env, Feedback& feedback, RandomSource& random)
    : env_(env), feedback_(feedback), random_(random), scaler_(env.screen) {}

void LumetVar::SetGradeDefaults() {
    GradeThresholds = {70, 80, 90, 95};
    FeedbackMode = 1;
}

void LumetVar::RecordResult(const QByteArray& text1, const QByteArray& text2, const QByteArray& text3,
                            const QByteArray& exerciseCode, int32_t rightCount, int32_t questionCount,
                            int32_t extra1, int32_t extra2, int32_t extra3, int32_t extra4,
                            uint8_t extraKind) {
    const int percent = ScorePercent(rightCount, questionCount);

    ResultRecord record;
    record.ExerciseCode = CutText(exerciseCode, 12);
    // The cut comes after the joining, so both texts share the 23 places: a text1 of 15 characters
    // and the blank leave 7 for text2.
    record.PupilNames = CutText(text1 + ' ' + text2, 23);
    record.PupilGroup = CutText(text3, 2);
    record.RightCount = rightCount;
    record.QuestionCount = questionCount;
    record.Extra1 = extra1;
    record.Extra2 = extra2;
    record.Extra3 = extra3;
    record.Extra4 = extra4;
    record.DateText = CutText(env_.TodayText(), 8);
    record.ExtraKind = extraKind;

    // The pupil file is read again at each recording, so the key follows the name on disk at that
    // moment: "alunno 12" gives "alunno_1".
    const QByteArray key = ResultsKey(ReadPupilFile(env_.workDir).Line1);
    AppendResultRecord(env_.workDir, key, record);

    Grade = GradeFor(percent, GradeThresholds);
    feedback_.voto3(GradeDisplayMode, Grade, rightCount, questionCount);
}

void LumetVar::PraiseAnswer() {
    switch (random_.Random(3)) {
    case 0: feedback_.esatto1(); break;
    case 1: feedback_.esatto2(); break;
    default: feedback_.esatto3(); break;
    }
}

void LaunchProgram(const Environment& env, const QByteArray& fileName, const QByteArray& parameters,
                   const QByteArray& directory, int32_t showMode) {
    Q_UNUSED(showMode);
    const QString file = FromCp1252(CutText(fileName, 79));
    const QString params = FromCp1252(CutText(parameters, 79));
    const QString dirText = FromCp1252(CutText(directory, 79));
    const QString dir = dirText.isEmpty() ? env.workDir : QDir(env.workDir).absoluteFilePath(dirText);
    // An absolute path, so the name is never looked up on PATH.
    const QString program = QDir(env.workDir).absoluteFilePath(file);
    // Splits at blanks but keeps double-quoted text together, so a "b c" becomes two arguments.
    const QStringList args = QProcess::splitCommand(params);
    QProcess::startDetached(program, args, dir);
}
