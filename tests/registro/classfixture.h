// The class folder of the register's tests, made under a folder with its sessions dated from
// a given day, so that the figures worked out by hand below hold on any day:
//   bianchi-luca  "Luca Bianchi" 3B: ten additions from 24 to 15 days ago, five at 20% then
//                 five at 90% (in miglioramento, mean 55%), none since: stands out; in his
//                 column sums and products 9+5 right twice, 7x8 right then wrong, 6x7 wrong
//   blu-ugo       "Ugo Blu" 3B: a pupil file and lm1.ini, no session ever: stands out
//   documenti     a note, no pupil's file: not a pupil's folder
//   neri-sara     "Sara Neri" 3B: one first calculation 3 days ago at 100%, a damaged record
//                 and a torn tail; answers 7+5 right, 12-5 wrong
//   rossi-anna    "Anna Rossi" 3B: times tables 49 and 35 days ago (archive), then a first
//                 calculation 25 days ago (90%), times tables 10 and 2 days ago (85%, 90%) and
//                 fractions today (70%); answers, in this order: 3x4 right four times, 7x8
//                 right, 8x9 wrong, 7x8 wrong, 6x7 wrong then right, 56:7 wrong, 7x8 wrong; later
//                 12-5 wrong
//   senza-nome    no pupil file, the results of "Marco_Ne": times tables yesterday at 60%;
//                 answers 7x8 wrong, 6x7 right
//   verdi-giulia  "Giulia Verdi" 3A: ten divisions of the 3 from 80 to 71 days ago, five at
//                 100% then five at 30% (in calo), a conversion of lengths 7 days ago at 80%;
//                 a damaged record of answers
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// One answer of a fixture pupil: the kind of step, the fact, right or not.
struct FixtureAnswer {
    const char* step;
    const char* fact;
    bool right;
};
// One session's answers into the pupil's record of answers, a second apart from startMs.
void WriteFixtureAnswers(const QString& folder, const QByteArray& key, const char* program, const char* code,
                         qint64 startMs, const std::vector<FixtureAnswer>& answers);

// The folders, in the order the register lists them.
QStringList FixtureFolders();

void MakeFixtureClass(const QString& classFolder, const QDate& today);

// The date text of n days before today, as the programs write it.
QByteArray DaysAgo(const QDate& today, int n);

// Every file and folder under a folder, with its size, mode, time of change and a digest
// of its bytes: equal before and after means nothing was written, created or removed.
QStringList FolderPrint(const QString& folder);

// A folder with n pupils of 200 sessions each over the year before today, for the tests
// that need many.
void MakeLargeClass(const QString& classFolder, const QDate& today, int pupils);
