// The voice of a program: the choice in the suite's settings file, what is said with it on
// and off, what the engine's answer changes, and the binding of libvoce.so when the library
// is missing.
#include "support/testsupport.h"

#include "voice/enginespeech.h"

#include <QDir>
#include <QSettings>
#include <QTest>

namespace {

// Adds nothing to SessionTest and only gives these tests a suite name of their own. The voice, the
// recording speech engine and the temporary directory they use are not declared here, and
// GoogleTest builds a new fixture for each test.
class VoiceTest : public SessionTest {};

TEST_F(VoiceTest, OffWithoutASettingsFileAndThenNothingIsSaidNorIsTheEngineMade) {
    EXPECT_FALSE(voice.Chosen());
    voice.Start();
    voice.Say(QStringLiteral("Quanto fa 7 per 8 ?"));
    // Both halves matter: no words reached the engine, and the count of starts shows that Start()
    // did not even make it.
    EXPECT_TRUE(speech.said.empty());
    EXPECT_EQ(speech.starts, 0);
}

TEST_F(VoiceTest, ChosenItSaysTheWordsOfEachTextAndMakesTheEngineOnce) {
    ChooseVoice();
    voice.Start();
    voice.Say(QStringLiteral("Quanto fa 7 per 8 ?"));
    voice.Say(QStringLiteral("7 x 8 = 56"));
    // The text is rewritten for the ear before the engine gets it: "7 per 8 ?" becomes "sette per
    // otto?" with the space before the mark dropped, and in "7 x 8 = 56" the x is read "per" and
    // the equals sign "fa".
    EXPECT_EQ(speech.said, (std::vector<std::string>{"Quanto fa sette per otto?", "sette per otto fa cinquantasei"}));
    EXPECT_EQ(speech.starts, 1);
}

TEST_F(VoiceTest, TheChoiceIsReadOnceWhenTheProgramFirstNeedsIt) {
    // This first question fixes the answer for the life of the object, so it has to come before
    // ChooseVoice(); asked after it, the voice would be on.
    EXPECT_FALSE(voice.Chosen());
    ChooseVoice();  // the launcher changes it while the program runs
    voice.Say(QStringLiteral("RIPROVA"));
    EXPECT_TRUE(speech.said.empty());
}

TEST_F(VoiceTest, TheLaunchersChoiceIsKeptForTheNextProgramBesideTheSuitesOtherChoices) {
    // A section that has nothing to do with the voice, so that the check on Copies fails if
    // Choose() rewrites the whole file instead of changing its own key.
    WriteFile(QStringLiteral("vindolo.ini"), "[Worksheets]\nCopies=3\n");
    ASSERT_TRUE(voice.Choose(true));
    // Unlike a change made to the file from outside, Choose() takes effect at once on the object
    // it is called on.
    voice.Say(QStringLiteral("RIPROVA"));
    EXPECT_EQ(speech.said, std::vector<std::string>{"Riprova"});

    // A second Voice over the same directory stands for the next program. It has its own recorder,
    // so its words are not mixed with the "Riprova" above.
    RecordingSpeech laterSpeech;
    Voice later(dir.path(), &laterSpeech);
    EXPECT_TRUE(later.Chosen());
    QSettings file(Path(QStringLiteral("vindolo.ini")), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Worksheets/Copies")).toInt(), 3);

    ASSERT_TRUE(later.Choose(false));
    later.Say(QStringLiteral("RIPROVA"));
    EXPECT_TRUE(laterSpeech.said.empty());
    // Reading the choice needs no engine, hence the null pointer.
    EXPECT_FALSE(Voice(dir.path(), nullptr).Chosen());
}

TEST_F(VoiceTest, ASettingsFileThatCannotBeWrittenLeavesTheChoiceAsItWas) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("vindolo.ini")));  // no file can take its place
    EXPECT_FALSE(voice.Choose(true));
    // The failed write must not leave the choice on in memory either.
    EXPECT_FALSE(voice.Chosen());
    voice.Say(QStringLiteral("RIPROVA"));
    EXPECT_TRUE(speech.said.empty());
}

TEST_F(VoiceTest, ADamagedSettingsFileMeansTheVoiceIsOff) {
    static const char damaged[] = "\x00\xff[Voice\nReadAloud=\x01\x02";
    // The length is given because the first byte is a NUL, where a plain C string would end. The 1
    // taken off is the terminator the compiler adds.
    WriteFile(QStringLiteral("vindolo.ini"), QByteArray(damaged, sizeof damaged - 1));
    EXPECT_FALSE(voice.Chosen());
}

TEST_F(VoiceTest, WithoutAnItalianVoiceNothingIsSaidAndTheProbeTellsWhatToInstall) {
    ChooseVoice();
    // Set before the probe, since the recorder replies with whatever it holds when it is asked.
    speech.answer = SpeechAnswer::NoItalianVoice;
    std::vector<SpeechAnswer> answers;
    voice.Probe([&](SpeechAnswer a) { answers.push_back(a); });
    voice.Say(QStringLiteral("Quanto fa 7 per 8 ?"));
    EXPECT_TRUE(speech.said.empty());
    EXPECT_EQ(answers, std::vector<SpeechAnswer>{SpeechAnswer::NoItalianVoice});
    EXPECT_TRUE(VoiceInstallHint(SpeechAnswer::NoItalianVoice).contains(QLatin1String("speech-dispatcher-espeak-ng")));
    EXPECT_TRUE(VoiceInstallHint(SpeechAnswer::NoEngine).contains(QLatin1String("speech-dispatcher")));
    EXPECT_TRUE(VoiceInstallHint(SpeechAnswer::Ready).isEmpty());
}

TEST_F(VoiceTest, TheProbeAsksOnceWithoutMakingTheEngineAndAnswersEveryoneWhoAsked) {
    // Holds the reply back until Answer() is called, which leaves room for a second probe while
    // the first is still waiting.
    speech.answerLater = true;
    std::vector<SpeechAnswer> first, second, later;
    voice.Probe([&](SpeechAnswer a) { first.push_back(a); });
    voice.Probe([&](SpeechAnswer a) { second.push_back(a); });
    EXPECT_EQ(speech.asks, 1);
    EXPECT_EQ(speech.starts, 0);
    EXPECT_TRUE(first.empty());
    speech.Answer(SpeechAnswer::Ready);
    EXPECT_EQ(first, std::vector<SpeechAnswer>{SpeechAnswer::Ready});
    EXPECT_EQ(second, std::vector<SpeechAnswer>{SpeechAnswer::Ready});
    // With the answer already known, the callback runs inside Probe() itself and the engine is not
    // asked again.
    voice.Probe([&](SpeechAnswer a) { later.push_back(a); });
    EXPECT_EQ(later, std::vector<SpeechAnswer>{SpeechAnswer::Ready});  // the answer kept
    EXPECT_EQ(speech.asks, 1);
    voice.Say(QStringLiteral("RIPROVA"));
    EXPECT_TRUE(speech.said.empty());  // probed, not chosen
    EXPECT_EQ(speech.starts, 0);
}

TEST_F(VoiceTest, WordsSaidBeforeTheEngineHasAnsweredGoToItToBeSaidOnceMade) {
    ChooseVoice();
    speech.answerLater = true;
    voice.Start();
    voice.Say(QStringLiteral("Quanto fa 7 per 8 ?"));
    // Voice does not hold words back while the answer is pending; it hands them over at once, and
    // keeping them until it is ready is up to the engine.
    EXPECT_EQ(speech.said, std::vector<std::string>{"Quanto fa sette per otto?"});
}

TEST_F(VoiceTest, LibvdOnesWordsComeInAsUtf8) {
    ChooseVoice();
    // The object travels as the first argument of a static function, the shape a C callback needs.
    // Line breaks come out as spaces, so the three lines are said as one sentence run.
    Voice::SayFromLibrary(&voice, "Tempo scaduto!\nEcco la risposta giusta:\n7 x 3 = 21");
    // The two escaped bytes are one letter in UTF-8, é, which is said as è; the fraction 4/7
    // becomes "quattro settimi".
    Voice::SayFromLibrary(&voice, "Ops!\nla frazione complementare \xc3\xa9 4/7");
    EXPECT_EQ(speech.said, (std::vector<std::string>{"Tempo scaduto! Ecco la risposta giusta: sette per tre fa ventuno",
                                                     "Ops! la frazione complementare è quattro settimi"}));
}

// ---- The binding of libvoce.so

TEST(EngineSpeechBinding, WithoutTheVoiceLibraryEveryAnswerIsNoEngineAndSayingDoesNothing) {
    QTemporaryDir empty;
    // The engine is pointed at an empty folder, so no voice library can be found in it.
    EngineSpeech speech(empty.path());
    std::vector<SpeechAnswer> started, asked;
    speech.Start([&](SpeechAnswer a) { started.push_back(a); });
    speech.Ask([&](SpeechAnswer a) { asked.push_back(a); });
    EXPECT_TRUE(started.empty() && asked.empty());  // answered from the event loop, as a real engine is
    // Said while both answers are still pending, this must do no harm. The checks below then run
    // the event loop until each answer arrives or the wait times out.
    speech.Say(QStringLiteral("sette per otto"));
    QTRY_COMPARE(started.size(), size_t(1));
    QTRY_COMPARE(asked.size(), size_t(1));
    EXPECT_EQ(started.front(), SpeechAnswer::NoEngine);
    EXPECT_EQ(asked.front(), SpeechAnswer::NoEngine);
}

}  // namespace
