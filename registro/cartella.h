// The folders the register reads, strictly read-only: a class folder whose subfolders are
// pupils' data folders, a school folder whose subfolders are classes, and one pupil's folder
// (the pupil file, the results files and the record of answers). Nothing is created or
// written: no lock file, no temporary file, no database journal; a results file being
// appended or archived at that moment, or an answer going into the record, is read as it was
// just before or just after, never half. QtCore and Qt SQL only.
#pragma once

#include "core/answers.h"
#include "core/pupil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// What a folder holds, judged from names alone (no pupil's file is opened).
enum class FolderKind {
    Class,    // subfolders that are pupils' folders
    School,   // subfolders that are class folders
    Pupil,    // a pupil's own data folder
    Other,    // none of these (empty, or unrelated files)
};

// Throws IoError naming the folder when it cannot be listed.
FolderKind KindOfFolder(const QString& folder);

// A class of a school folder, as the picker lists it.
struct ClassEntry {
    QString name;    // the class folder's name
    QString path;
    int pupils = 0;  // its subfolders
};
// The class folders of a school folder, by name. Each class folder is listed, no pupil's
// folder is entered. Throws IoError when the school folder cannot be listed; a class folder
// that cannot be listed shows with no pupils.
std::vector<ClassEntry> ListSchool(const QString& folder);

// The subfolders of a class folder (hidden ones left out), by name. Throws IoError when the
// folder cannot be listed.
QStringList PupilFolders(const QString& classFolder);

// One pupil's folder as it was read.
struct PupilFolder {
    QString path;
    QString name;                 // the folder's name
    bool hasPupilFile = false;
    PupilLines pupil;
    QByteArray key;               // the results key: from the pupil file, else from the files
    std::vector<QByteArray> results;  // ".rs3", ".rs2", ".rs1" as they were, those present
    bool hasResults = false;
    // The totals per fact of the pupil's record of answers, opened read-only; none when the
    // pupil has answered nothing yet or the record could not be read (said in notes).
    bool hasAnswers = false;
    std::vector<FactTotal> facts;
    QString problem;              // what stops the folder being read, in Italian; empty when read
    QStringList notes;            // what the teacher should know of a folder that was read
};

// Reads a pupil's folder. Never throws: what goes wrong is the folder's problem.
PupilFolder ReadPupilFolder(const QString& path);

// The results files of a key as one moment had them: read under a shared hold of the
// suite's results lock where its lock file is (the writers hold it exclusively), read with
// no file changing meanwhile where there is none. Throws IoError when a file cannot be read,
// or when the files kept changing for three seconds.
std::vector<QByteArray> ReadResultsSnapshot(const QString& folder, const QByteArray& key);
