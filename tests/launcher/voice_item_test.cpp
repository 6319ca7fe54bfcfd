// The launcher's voice item: off at first, kept in the suite's settings file for every
// program, the menu asking whether there is an Italian voice (never making the engine), and
// disabled with what to install when there is none. With the voice on, libvd1's name dialog
// says its title.
#include "launcher_fixture.h"

#include "core/suitesettings.h"

#include <QDir>
#include <QSettings>

namespace {

class VoiceItem : public LauncherTest {
protected:
    // Reads the file through QSettings and not through the launcher. A key that is not there gives
    // an invalid QVariant, which is how a test tells "no choice stored" from a stored "off".
    QVariant StoredChoice() const {
        return QSettings(Path(QStringLiteral("vindolo.ini")), QSettings::IniFormat).value(QStringLiteral("Voice/ReadAloud"));
    }
    // The ASSERT leaves just this helper: the calling test goes on after a menu that did not open.
    void OpenResultsMenu(Tlumetto1& w) {
        Click(Button(w, "BitBtn2"));
        ASSERT_TRUE(w.PopupMenu2()->isVisible());
    }
};

TEST_F(VoiceItem, OffAtFirstAndTheMenuAsksForAnItalianVoiceOnceWithoutMakingTheEngine) {
    auto w = Open();
    QAction* item = Item(*w, "Leggiadaltavocedomandeerisposte1");
    EXPECT_TRUE(item->isCheckable());
    // Opening the launcher asks nothing; the question waits for the first time the menu is opened.
    EXPECT_EQ(speech.asks, 0);
    OpenResultsMenu(*w);
    EXPECT_EQ(speech.asks, 1);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(item->toolTip().contains(QLatin1String("installa")));  // no hint
    w->PopupMenu2()->close();
    OpenResultsMenu(*w);
    // The second opening uses the answer already given, so the count stays at 1.
    EXPECT_EQ(speech.asks, 1);
    EXPECT_EQ(speech.starts, 0);
    EXPECT_FALSE(Exists(QStringLiteral("vindolo.ini")));  // only a choice writes it
    // Ticked, the engine is made for the launcher's own dialogs.
    Pick(w->PopupMenu2(), item);
    // Until the pick, starts was 0: knowing whether there is a voice does not need the engine.
    EXPECT_EQ(speech.starts, 1);
}

TEST_F(VoiceItem, TheChoiceGoesToTheSuitesSettingsFileForEveryProgramAndLm1IniStaysAsItWas) {
    // Read before the launcher opens, so a change made at any moment of the test would show.
    const QByteArray lm1 = ReadFile(QStringLiteral("lm1.ini"));
    auto w = Open();
    QAction* item = Item(*w, "Leggiadaltavocedomandeerisposte1");
    OpenResultsMenu(*w);
    Pick(w->PopupMenu2(), item);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(StoredChoice(), QVariant(true));
    EXPECT_TRUE(Voice(dir.path(), nullptr).Chosen());  // what the next program reads
    EXPECT_EQ(ReadFile(QStringLiteral("lm1.ini")), lm1);

    OpenResultsMenu(*w);
    EXPECT_TRUE(item->isChecked());
    Pick(w->PopupMenu2(), item);
    EXPECT_FALSE(item->isChecked());
    // toBool() accepts both a bool and the text "false", whichever way QSettings hands the value
    // back.
    EXPECT_EQ(StoredChoice().toBool(), false);
    EXPECT_FALSE(Voice(dir.path(), nullptr).Chosen());
}

TEST_F(VoiceItem, AChoiceOnFromAnEarlierRunIsShownChecked) {
    // Stored before the launcher opens, as if an earlier run had left it.
    ChooseVoice();
    auto w = Open();
    OpenResultsMenu(*w);
    EXPECT_TRUE(Item(*w, "Leggiadaltavocedomandeerisposte1")->isChecked());
}

// What the voice system answers, and the name of the package that the item's hint must then
// contain.
struct NoVoiceCase {
    SpeechAnswer answer;
    const char* toInstall;
};

class VoiceItemWithoutVoice : public VoiceItem, public ::testing::WithParamInterface<NoVoiceCase> {};

TEST_P(VoiceItemWithoutVoice, IsDisabledWithAHintOfWhatToInstallAndTheStoredChoiceStays) {
    ChooseVoice();
    speech.answer = GetParam().answer;
    auto w = Open();
    QAction* item = Item(*w, "Leggiadaltavocedomandeerisposte1");
    OpenResultsMenu(*w);
    EXPECT_FALSE(item->isEnabled());
    // Shown as off although the stored choice is on: the tick follows what can be used now, the
    // file what was chosen.
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(item->toolTip().contains(QLatin1String(GetParam().toInstall))) << item->toolTip().toStdString();
    Pick(w->PopupMenu2(), item);
    // Neither the missing voice nor the pick on the disabled item rewrites the choice, so it holds
    // again once a voice is installed. An INI file keeps text, hence the string.
    EXPECT_EQ(StoredChoice(), QVariant(QStringLiteral("true")));
    // The rest of the menu works as before.
    EXPECT_TRUE(Item(*w, "cambiailnomedichieseguegliesercizi1")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, VoiceItemWithoutVoice,
                         ::testing::Values(NoVoiceCase{SpeechAnswer::NoEngine, "speech-dispatcher"},
                                           NoVoiceCase{SpeechAnswer::NoItalianVoice, "speech-dispatcher-espeak-ng"}));

TEST_F(VoiceItem, AnAnswerThatComesWhileTheMenuIsOpenChangesTheItemThere) {
    // The answer is held back until Answer() is called, so the menu opens without knowing it.
    speech.answerLater = true;
    auto w = Open();
    QAction* item = Item(*w, "Leggiadaltavocedomandeerisposte1");
    OpenResultsMenu(*w);
    // While there is no answer the item counts as usable; only a negative one disables it.
    EXPECT_TRUE(item->isEnabled());
    speech.Answer(SpeechAnswer::NoEngine);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->toolTip().contains(QLatin1String("installa")));
}

TEST_F(VoiceItem, ASettingsFileThatCannotBeWrittenIsReportedAndTheItemStaysOff) {
    // A folder under the settings file's name makes the writing fail whatever rights the test runs
    // with.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vindolo.ini")));
    auto w = Open();
    QAction* item = Item(*w, "Leggiadaltavocedomandeerisposte1");
    OpenResultsMenu(*w);
    Pick(w->PopupMenu2(), item);
    EXPECT_FALSE(item->isChecked());
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "vindolo.ini: il nome indica una cartella, non un file");
}

TEST_F(VoiceItem, OnAFullDiskTheChoiceIsNotKeptAndTheBoxSaysTheDiskIsFull) {
    SmallDisk disk(dir.path());
    // Without the small disk there is nothing to fill, so the test is skipped with the reason.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    disk.Fill();
    auto w = Open();
    QAction* item = Item(*w, "Leggiadaltavocedomandeerisposte1");
    OpenResultsMenu(*w);
    Pick(w->PopupMenu2(), item);
    EXPECT_FALSE(item->isChecked());
    // Comparing the whole list checks the text and also that the box came once.
    EXPECT_EQ(errors.shown, std::vector<std::string>{"vindolo.ini: il disco è pieno"});
    // Invalid means that the key is not in the file at all: the failed writing left no half-made
    // choice.
    EXPECT_FALSE(StoredChoice().isValid());
    // With room again the same pick keeps the choice.
    disk.Free();
    // Emptied so that the check below counts just the second pick.
    errors.shown.clear();
    OpenResultsMenu(*w);
    Pick(w->PopupMenu2(), item);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(StoredChoice().toBool());
}

TEST_F(VoiceItem, WithTheVoiceOnTheNameDialogSaysItsTitleAndWithItOffNothing) {
    SpeakingLibvd1 speaking(voice);
    ctx.feedback = &RealLibvd1();
    auto w = Open();
    QAction* item = Item(*w, "Leggiadaltavocedomandeerisposte1");
    DialogCloser closer;
    FromResultsMenu(*w, "cambiailnomedichieseguegliesercizi1");
    // The dialog did open, so the silence checked next is that of the voice being off.
    EXPECT_EQ(closer.closed, 1);
    EXPECT_TRUE(speech.said.empty());

    OpenResultsMenu(*w);
    Pick(w->PopupMenu2(), item);
    FromResultsMenu(*w, "cambiailnomedichieseguegliesercizi1");
    EXPECT_EQ(closer.closed, 2);
    // The whole list again: the title is said once, and the earlier dialog, opened with the voice
    // off, adds nothing later.
    EXPECT_EQ(speech.said, std::vector<std::string>{"Scrivi il tuo nome"});
}

}  // namespace
