// quattro with the voice: nothing at each cell the pupil types, but every message and
// explanation it shows, libvd1's dialogs and the arrow panel's message.
#include "quattrotest.h"

#include <QLabel>
#include <QPushButton>

namespace {

class QuattroVoiceTest : public QuattroTest {
protected:
    void UseRealLibvd1() { ctx.feedback = &RealLibvd1(); }
    void Key(Qt::Key key) { QTest::keyClick(Sheet().foglio, key); }
};

TEST_F(QuattroVoiceTest, WithTheVoiceOnTheDigitsAreNotSaidButRetryAndExplanationAre) {
    ChooseVoice();
    SpeakingLibvd1 speaking(voice);
    UseRealLibvd1();
    Settings(3);  // 58 + 67
    Open();
    DialogCloser closer;
    Ok({8, Nine(5), 7, Nine(6)});
    EXPECT_TRUE(speech.said.empty());
    Key(Qt::Key_1);  // wrong: try again
    Key(Qt::Key_2);  // wrong again: the digit is explained
    Key(Qt::Key_2);  // the tens, right
    EXPECT_EQ(closer.closed, 2);
    EXPECT_EQ(speech.said, (std::vector<std::string>{"Ops! Riprova",
                                                     "Guarda bene! otto più sette fa quindici, scrivo cinque e porto uno"}));
}

TEST_F(QuattroVoiceTest, WithTheVoiceOnTheArrowPanelsMessageIsSaidAsItAppears) {
    ChooseVoice();
    Settings(9);  // 0,5 + 0,25 + 0,125: the addends are aligned first
    Open();
    Ok({1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1});
    ASSERT_TRUE(Sheet().muovoaddendi->isVisible());
    EXPECT_EQ(speech.said, std::vector<std::string>{"Per spostare i numeri clicca sulle frecce"});
    QTest::mouseClick(Sheet().dx, Qt::LeftButton);
    EXPECT_EQ(speech.said.size(), 1u);  // said once, not at every move
}

TEST_F(QuattroVoiceTest, WithTheVoiceOnEachExplanationOfTheDivisionsStartPanelIsSaidAsItAppears) {
    ChooseVoice();
    Settings(32);  // 847 : 3
    Open();
    Ok({Nine(3), Nine(7), 4, Nine(8)});
    EXPECT_TRUE(speech.said.empty());  // the choices are read by the pupil
    QTest::mouseClick(Sheet().diviso2, Qt::LeftButton);
    ASSERT_TRUE(Sheet().spiegodiviso->isVisible());
    EXPECT_EQ(speech.said,
              std::vector<std::string>{"No, bisogna cominciare con otto diviso tre, perché otto è maggiore di tre"});
    QTest::mouseClick(Sheet().ok3, Qt::LeftButton);
    QTest::keyClicks(Sheet().foglio, "2");
    EXPECT_EQ(speech.said.size(), 1u);
}

TEST_F(QuattroVoiceTest, WithTheVoiceOffNothingIsSaid) {
    SpeakingLibvd1 speaking(voice);
    UseRealLibvd1();
    Settings(9);
    Open();
    DialogCloser closer;
    Ok({1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1});
    QTest::mouseClick(Sheet().okad, Qt::LeftButton);  // not aligned: an error
    EXPECT_EQ(closer.closed, 1);
    EXPECT_TRUE(speech.said.empty());
}

}  // namespace
