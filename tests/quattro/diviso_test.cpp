// Long division on the sheet model, with scripted draws: the layout, the start panel and its
// explanations in every phase, the quotient digits typed left to right, the remainders typed
// right to left with their carries and explanations, the digits brought down, the comma of
// the quotient and the divisor's comma taken away at the last two levels.
#include "core/texts.h"
#include "diviso.h"
#include "sheettest.h"
#include "ui/silent.h"

namespace {

// Puts a division of known numbers on the sheet by scripting the random draws, then reads back the
// cells, the start panel and the counters. The sheet uses every other column: the colon stands at
// column 20, the dividend ends at 18, and the divisor in row 1 and the quotient in row 3 both
// begin at 22.
class DivisionTest : public SheetTest {
protected:
    // To be called once a division has been started: for any other operation the cast gives null,
    // which is dereferenced here.
    Division& Div() { return *dynamic_cast<Division*>(sheet.CurrentOperation()); }
    const StartPanelState& Panel() const { return sheet.StartPanel; }
    // The panel holds its text in code page 1252; turned into UTF-8 it can be compared with
    // literals that contain accented letters.
    static std::string U(const QByteArray& cp1252) { return FromCp1252(cp1252).toStdString(); }
    // The numbers of the score line: asked, right, completed.
    std::string Score() const {
        // Two counters belong to the session and the third to the sheet's state. "9/4/1" means
        // nine questions asked, four answered rightly and one operation completed.
        return std::to_string(core.session.QuestionCount) + "/" + std::to_string(core.session.RightCount) + "/" +
               std::to_string(state.CompletedCount);
    }

    std::vector<std::string> Calls() const { return feedback.calls; }
    // The draws are queued first because Start generates the exercise at once and uses them up in
    // the order in which the generator asks.
    void StartWith(int level, const std::vector<int>& draws) {
        for (int d : draws) random.Push(d);
        Start(OperationOf::Division, level, {});
    }

    // 847 : 3 at level 2.
    void Start847() { StartWith(2, {Nine(3), Nine(7), 4, Nine(8)}); }
    // 1234 : 45 at level 6.
    static std::vector<int> Draws1234By45() { return {Nine(4), Nine(5), Nine(4), 3, 2, Nine(1)}; }
    // 1,3579 : 0,125 at level 9, before the comma is taken away.
    static std::vector<int> Draws13579By0125() { return {0, 3, Nine(1), 2, Nine(5), Nine(9), 7, 5, 3, Nine(1)}; }
};

}  // namespace

TEST_F(DivisionTest, EightHundredFortySevenByThreeStepByStep) {
    Start847();
    // The divisor is drawn first and then the dividend from its last digit back: 3, 7, 4, 8.
    // Digits that may not be zero are drawn out of nine, the middle one out of ten.
    EXPECT_EQ(random.asked, (std::vector<int>{9, 9, 10, 9}));
    EXPECT_EQ(core.session.ExerciseCode, "DIVISIONI_2");
    EXPECT_EQ(sheet.OriginRow, 1);
    EXPECT_EQ(Row(1, 13, 23), " 8 4 7 : 3 ");
    EXPECT_EQ(Row(2, 19, 27), " ------- ");
    EXPECT_TRUE(sheet.GroupBox4Visible);
    EXPECT_TRUE(Panel().Visible);
    EXPECT_EQ(Panel().Height, 89);
    EXPECT_EQ(U(Panel().Caption1), "per cominciare con 8 : 3");
    EXPECT_EQ(U(Panel().Caption2), "per cominciare con 84 : 3");
    EXPECT_TRUE(Panel().Diviso1Visible && Panel().Diviso2Visible);
    EXPECT_FALSE(Panel().Diviso3Visible || Panel().Ok3Visible || Panel().ExplanationVisible);
    // While the panel asks where to begin, the keyboard is closed and the cursor does not blink.
    EXPECT_FALSE(state.KeysEnabled);
    EXPECT_FALSE(sheet.Timer1On);

    // The right start is 8 : 3, the shorter one, because 8 already contains 3.
    sheet.diviso2Click();  // 84 is not where to begin
    EXPECT_EQ(U(Panel().Explanation), "NO, bisogna cominciare con 8 : 3\rperch\u00e9 8 \u00e9 maggiore di 3");
    EXPECT_TRUE(Panel().ExplanationVisible && Panel().Ok3Visible);
    EXPECT_FALSE(Panel().Diviso1Visible || Panel().Diviso2Visible);
    // A wrong choice of the start counts as a question asked, like a wrong digit.
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 1 - esatti: 0 - operazioni completate: 0");
    Type("2");  // no key before OK
    EXPECT_EQ(Score(), "1/0/0");
    sheet.ok3Click();
    EXPECT_FALSE(Panel().Visible);
    EXPECT_EQ(Panel().Explanation, "");
    EXPECT_TRUE(Panel().Diviso1Visible && Panel().Diviso2Visible);  // for the next exercise
    // Row 0 marks the dividend digits in use so far. It grows by two dashes for each digit brought
    // down, which makes it " --- " after the 4 and " ----- " after the 7.
    EXPECT_EQ(Row(0, 13, 15), " - ");                               // over the 8
    EXPECT_EQ(sheet.CursorCol, 22);
    EXPECT_EQ(sheet.CursorRow, 3);
    EXPECT_EQ(sheet.CurrentCol, 22);
    EXPECT_TRUE(state.KeysEnabled);
    EXPECT_TRUE(sheet.Timer1On);

    // One right key both fills the quotient cell and moves the cursor to the remainder, in the row
    // below and under the last digit in use.
    Type("2");  // 8 : 3 = 2
    EXPECT_EQ(Cell(22, 3), "2");
    EXPECT_EQ(sheet.CursorCol, 14);  // the remainder under the 8
    EXPECT_EQ(sheet.CursorRow, 2);
    // 2 x 3 = 6 and 8 - 6 = 2. The first wrong key brings "RIPROVA", the second the explanation,
    // after which the sheet writes the 2 itself and goes on.
    Type("13");  // wrong twice: written and explained, then 4 is brought down
    EXPECT_EQ(Cell(14, 2), "2");
    EXPECT_EQ(Row(2, 14, 16), "2 4");
    EXPECT_EQ(Row(0, 13, 17), " --- ");
    // With the 4 brought down the partial dividend is 24, and the cursor moves to the second
    // quotient cell, two columns on.
    EXPECT_EQ(sheet.CursorCol, 24);
    EXPECT_EQ(sheet.CursorRow, 3);
    Type("8");  // 24 : 3
    EXPECT_EQ(sheet.CursorCol, 16);
    EXPECT_EQ(sheet.CursorRow, 3);
    Type("56");  // the remainder 0, explained without "scrivo": the divisor has one digit
    EXPECT_EQ(Row(3, 16, 18), "0 7");
    EXPECT_EQ(Row(0, 13, 19), " ----- ");
    Type("2");  // 7 : 3
    // Row 3 is shared: the remainder "0 7" stands on the left and the quotient from column 22 on.
    EXPECT_EQ(Row(3, 22, 26), "2 8 2");
    EXPECT_EQ(sheet.CursorCol, 18);
    EXPECT_EQ(sheet.CursorRow, 4);
    // The next exercise is generated inside the key that ends this one, so its draws have to be
    // waiting before that key is typed.
    random.Push({Nine(5), Nine(9), 0, Nine(5)});  // 509 : 5 comes next
    Type("1");  // the last remainder ends the exercise in the same key
    // The cell has been cleared for the next exercise by now, so the digit is looked for in the
    // record of what was written, given as column, row and character.
    EXPECT_TRUE(Wrote("18,4=1"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"errore1||RIPROVA", "errore2|2 x 3 = 6\rper arrivare a 8 mi manca 2",
                                                  "errore1||RIPROVA", "errore2|8 x 3 = 24\rper arrivare a 24 mi manca 0"}));
    // One choice of the start, three quotient digits, two keys at each of the first two remainders
    // and one at the last make nine. Right were the three quotient digits and the last remainder.
    EXPECT_EQ(Score(), "9/4/1");
    // A divisor of one digit needs one product for each remainder, so nothing is ever carried.
    EXPECT_EQ(state.CarryTries, 0);
    EXPECT_EQ(state.PlacementTries, 0);  // the first partial dividend is no placement
    EXPECT_EQ(Row(1, 13, 23), " 5 0 9 : 5 ");
    // No quotient digit of the finished division may remain under the new one.
    EXPECT_EQ(Row(3, 0, 39), std::string(40, ' '));
    EXPECT_TRUE(Panel().Visible);
    EXPECT_FALSE(state.KeysEnabled);
    EXPECT_FALSE(sheet.Timer1On);
}

TEST_F(DivisionTest, OneThousandTwoHundredThirtyFourByFortyFiveCarriesInTheRemainders) {
    // The divisor digits 4 and 5 are drawn in reading order, those of the dividend from the last
    // to the first: 4, 3, 2, 1.
    StartWith(6, Draws1234By45());
    EXPECT_EQ(Row(1, 11, 25), " 1 2 3 4 : 4 5 ");
    EXPECT_EQ(U(Panel().Caption1), "per cominciare con 12 : 45");
    EXPECT_EQ(U(Panel().Caption2), "per cominciare con 123 : 45");
    // 12 is less than 45, so three digits are needed. This is the opposite mistake to the one in
    // 847 : 3, and it has its own wording.
    sheet.diviso1Click();
    EXPECT_EQ(U(Panel().Explanation), "NO, \u00e9 necessario cominciare con 123 : 45\rperch\u00e9 12 \u00e9 minore di 45");
    sheet.ok3Click();
    EXPECT_EQ(Row(0, 11, 17), " ----- ");  // over 123
    Type("2");
    EXPECT_EQ(sheet.CursorCol, 16);  // under the 3
    // Units first: 2 x 5 = 10, to 13 is 3 with 1 carried; then 2 x 4 = 8 and 1 is 9, to 12 is 3.
    Type("33");                      // 123 - 90
    EXPECT_EQ(Row(2, 13, 19), " 3 3 4 ");
    // 7 x 45 = 315 leaves 19. The units digit wanted is the 9, so both the 1 and the 2 typed next
    // are wrong.
    Type("7");  // 334 : 45
    Type("12");
    EXPECT_EQ(Cell(18, 3), "9");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"errore1||RIPROVA",
                                                  "errore2|7 x 5 = 35\rper arrivare a 44 mi manca 9: scrivo 9 e porto 4"}));
    // The wrong keys at the units cell do not count as carry tries. What counts is a key typed at
    // a cell that receives a carry.
    EXPECT_EQ(state.CarryTries, 1);  // the tens of 33 received 1
    random.Push({0, 0, 0, 0, 0, 0});
    Type("1");  // 28 and 4 are 32, to 33 is 1
    EXPECT_EQ(state.CarryTries, 2);
    EXPECT_EQ(state.CarryErrors, 0);
    // Eight questions: the start, the quotient digits 2 and 7, two keys for 33 and three for 19.
    // The wrong start and the two wrong units leave five right.
    EXPECT_EQ(Score(), "8/5/1");
}

// A key typed while the explanation of a wrong start is shown is no answer, and the next
// exercise starts from its own first quotient digit whatever the last one left behind.
TEST_F(DivisionTest, AfterAnotherDivisionTheKeysWaitForOkAndStartAtTheFirstQuotientDigit) {
    StartWith(6, Draws1234By45());
    sheet.diviso2Click();
    // The same numbers come again, so that a position left over from the first division could not
    // hide behind different ones.
    for (int d : Draws1234By45()) random.Push(d);
    // 2, then 33 from the units, then 7 and the 9 of the remainder 19. Typed alone, the closing 1
    // completes the exercise.
    Type("23379");
    Type("1");
    ASSERT_EQ(state.CompletedCount, 1);
    ASSERT_EQ(Score(), "7/7/1");

    sheet.diviso1Click();
    // 2 would be the right first digit, so counting it here would show in the score.
    Type("2");
    EXPECT_EQ(Score(), "8/7/1");
    EXPECT_EQ(Row(3, 0, 39), std::string(40, ' '));
    sheet.ok3Click();
    Type("2");
    // The first quotient cell, and not column 24 where the last division had ended.
    EXPECT_EQ(Cell(22, 3), "2");
    EXPECT_EQ(sheet.CursorCol, 16);
    EXPECT_EQ(sheet.CursorRow, 2);
    Type("3");
    Type("12");  // the tens of 33, a carry cell: wrong, then explained
    EXPECT_EQ(Row(2, 14, 16), "3 3");
    EXPECT_EQ(Calls().back(), "errore2|2 x 4 = 8\r e 1 che riportavo fa 9\rper arrivare a 12 mi manca 3");
    // The carry counters run on from one exercise to the next: two right tries in the first
    // division, then two wrong ones here.
    EXPECT_EQ(state.CarryTries, 4);
    EXPECT_EQ(state.CarryErrors, 2);
    EXPECT_EQ(Score(), "12/9/1");
}

TEST_F(DivisionTest, EasyStartDrawsTheFirstTwoDigitsAgainAndAsksTheRemainderWithItsLeadingZero) {
    // 943 : 31: the standard 1 and 0 of the first two digits are thrown away for 9 and 4.
    StartWith(4, {0, 0, Nine(3), 0, Nine(1), 5, 2});
    // The last two draws, out of six, replace the first two digits: 5 makes the 9 and 2 makes the
    // 4. Each comes out above the divisor digit in its place, 3 and 1, which is why 94 already
    // contains 31.
    EXPECT_EQ(random.asked, (std::vector<int>{5, 2, 9, 10, 9, 6, 6}));
    // The standard 1 was written at column 14 before the 9 took its place, which can be seen only
    // in the record of writes.
    EXPECT_TRUE(Wrote("14,1=1"));
    EXPECT_EQ(Row(1, 13, 25), " 9 4 3 : 3 1 ");
    EXPECT_EQ(U(Panel().Caption1), "per cominciare con 94 : 31");
    EXPECT_EQ(U(Panel().Caption2), "per cominciare con 943 : 31");
    sheet.diviso1Click();  // right: the quotient opens at once
    EXPECT_FALSE(Panel().Visible);
    EXPECT_FALSE(Panel().ExplanationVisible);
    EXPECT_EQ(Row(0, 13, 17), " --- ");
    EXPECT_EQ(Score(), "1/1/0");
    // 3 x 31 = 93 leaves 1, typed as the units digit.
    Type("31");
    // The cursor goes on to the tens although the remainder is below 10: a remainder takes as many
    // cells as the divisor has digits, here 01.
    EXPECT_EQ(sheet.CursorCol, 14);  // 94 - 93 = 01
    EXPECT_EQ(sheet.CursorRow, 2);
    Type("0");
    EXPECT_EQ(Row(2, 14, 18), "0 1 3");
    // 13 : 31 is 0, and the whole 13 remains: its 3 now, its 1 with the last key.
    Type("03");
    EXPECT_EQ(Row(3, 22, 24), "3 0");
    random.Push({0, 0, 0, 0, 0, 0, 0});
    Type("1");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Score(), "7/7/1");
}

TEST_F(DivisionTest, DecimalDividendSmallerThanTheDivisorAsksTheCommaOfTheQuotient) {
    // 3,4567 : 12
    StartWith(7, {0, Nine(1), Nine(2), Nine(7), 6, 5, 4, Nine(3)});
    // The first draw, out of four, places the comma: 0 puts it after the first digit. With four
    // values the dividend has at least one decimal at this level.
    EXPECT_EQ(random.asked, (std::vector<int>{4, 9, 9, 9, 10, 10, 10, 9}));
    // The comma stands in the odd column between two digits, so the digits keep their usual
    // places.
    EXPECT_EQ(Row(1, 9, 25), " 3,4 5 6 7 : 1 2 ");
    EXPECT_EQ(U(Panel().Caption1), "per cominciare con 3 : 12");
    EXPECT_EQ(U(Panel().Caption2), "per cominciare con 34 : 12");
    // 34 would contain 12, but the division has to begin with the whole part 3, even though the
    // quotient then starts with 0.
    sheet.diviso2Click();
    EXPECT_EQ(U(Panel().Explanation), "NO, bisogna cominciare con 3 : 12\rperch\u00e9 3 \u00e9 seguito dalla virgola");
    sheet.ok3Click();
    EXPECT_EQ(Row(0, 9, 11), " - ");
    Type(",");  // no comma at the first quotient digit
    // A misplaced comma is answered at once with a message of its own, counts as a wrong question
    // and leaves the cursor where it was.
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||NON E' QUESTO IL POSTO DELLA VIRGOLA !"});
    EXPECT_EQ(sheet.CursorCol, 22);
    // 3 : 12 is 0 and 3 remains. The remainder takes one cell here, because the partial dividend
    // itself has a single digit.
    Type("03");
    EXPECT_EQ(Row(2, 10, 12), "3 4");
    // The digit just brought down, 4, is the first decimal, so the cursor stops in the odd column
    // between two quotient cells and waits for the comma.
    EXPECT_EQ(sheet.CursorCol, 23);
    EXPECT_EQ(sheet.CursorRow, 3);
    Type(",");
    EXPECT_EQ(Cell(23, 3), ",");
    EXPECT_EQ(sheet.CursorCol, 24);
    Type("201");  // 34 - 24 = 10, two digits now
    EXPECT_EQ(Row(3, 10, 14), "1 0 5");
    // 105 : 12 is 8 and 9 remains, typed as 9 and then 0.
    Type("890");  // 105 - 96 = 09
    EXPECT_EQ(Row(4, 12, 16), "0 9 6");
    Type("800");
    EXPECT_EQ(Row(5, 14, 18), "0 0 7");
    Type("07");
    // 34567 : 12 is 2880, and the comma typed after the 0 makes it 0,2880.
    EXPECT_EQ(Row(3, 22, 30), "0,2 8 8 0");
    EXPECT_EQ(Row(0, 9, 19), " --------- ");
    random.Push({0, 0, 0, 0, 0, 0, 0, 0});
    Type("0");
    EXPECT_TRUE(Wrote("16,6=0"));
    EXPECT_EQ(Calls().size(), 1u);
    // The wrong start and the misplaced comma are the two errors. The comma in its right place
    // counts among the fifteen right answers.
    EXPECT_EQ(Score(), "17/15/1");
}

TEST_F(DivisionTest, CommaAtARemainderCellIsIgnoredAndTheCursorBlinksOn) {
    Start847();
    sheet.diviso1Click();
    Type("2");
    const std::string before = Score();
    // Neither sign is an answer at a remainder cell, so neither the score nor the feedback may
    // change, unlike at the first quotient digit.
    Type(",.");
    EXPECT_EQ(Score(), before);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(sheet.Timer1On);
    // The blink is set to its dark half, so that a single tick of the timer must draw the cursor's
    // star.
    sheet.BlinkOn = false;
    sheet.Timer1Timer();
    EXPECT_EQ(Cell(14, 2), "*");
    Type("2");
    // The digit takes the place of the star; no trace of the cursor may stay in an answered cell.
    EXPECT_EQ(Cell(14, 2), "2");
    EXPECT_EQ(Score(), "3/3/0");
}

TEST_F(DivisionTest, ThousandsChoiceIsNoButtonBeforeItIsOffered) {
    Start847();
    // The method can be called even while its button is hidden, so it has to test for itself
    // whether the choice is on offer.
    sheet.diviso3Click();
    EXPECT_EQ(Score(), "0/0/0");
    EXPECT_EQ(Div().StartPhase, 0);
    EXPECT_EQ(state.PlacementTries, 0);
    EXPECT_TRUE(Panel().Visible && Panel().Diviso1Visible);
    EXPECT_FALSE(Panel().ExplanationVisible);

    StartWith(9, Draws13579By0125());
    sheet.diviso3Click();  // while "as it is" or "modify" is asked
    // Phase 1 asks whether the numbers must be changed; phase 0, seen above, is the choice of the
    // first partial dividend.
    EXPECT_EQ(Div().StartPhase, 1);
    EXPECT_EQ(state.PlacementTries, 0);
    sheet.diviso2Click();
    EXPECT_TRUE(Panel().Diviso3Visible);
    sheet.diviso1Click();  // times 10, wrong: while its explanation shows
    EXPECT_FALSE(Panel().Diviso3Visible);
    // Now the phase is the right one, but an explanation is waiting for OK, and that closes the
    // choice again.
    sheet.diviso3Click();
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(state.PlacementErrors, 1);
    EXPECT_EQ(Score(), "2/1/0");
}

TEST_F(DivisionTest, DecimalDivisorIsPreviewedThenBothNumbersAreMultipliedByAHundred) {
    // 1234,5 : 0,25
    StartWith(8, {3, 2, Nine(2), Nine(5), Nine(5), 4, 3, 2, Nine(1)});
    // The first draw places the comma after the fourth dividend digit, the second gives the
    // divisor two decimals. The divisor 25 and the dividend read backwards follow.
    EXPECT_EQ(random.asked, (std::vector<int>{5, 3, 9, 9, 9, 10, 10, 10, 9}));
    // This is a preview: the line begins at column 1 instead of ending at the usual column, and a
    // divisor below 1 has "0," put before it. The rule under the divisor is not drawn yet.
    EXPECT_EQ(Row(1, 0, 20), " 1 2 3 4,5 : 0,2 5   ");
    EXPECT_EQ(Row(2, 0, 39), std::string(40, ' '));
    EXPECT_EQ(sheet.CurrentCol, 8);
    EXPECT_EQ(sheet.CurrentRow, 8);
    EXPECT_EQ(U(Panel().Caption1), "per eseguire la divisione cosi com'\u00e9");
    EXPECT_EQ(U(Panel().Caption2), "per modificare dividendo e divisore");
    EXPECT_TRUE(Panel().Visible);
    EXPECT_FALSE(state.KeysEnabled);

    sheet.diviso1Click();  // as it is: wrong
    EXPECT_EQ(U(Panel().Explanation), "IL DIVISORE HA LA VIRGOLA\rBISOGNA MODIFICARE DIVIDENDO E DIVISORE");
    EXPECT_EQ(Div().StartPhase, 1);
    // After a wrong answer OK goes on as if the right one had been given, so the exercise always
    // reaches numbers that can be divided.
    sheet.ok3Click();  // on the right way: the powers of ten
    // The panel grows from 89 to 134 to make room for the third button, and shrinks back once the
    // explanation takes the buttons' place.
    EXPECT_EQ(Panel().Height, 134);
    EXPECT_TRUE(Panel().Diviso1Visible && Panel().Diviso2Visible && Panel().Diviso3Visible);
    EXPECT_EQ(U(Panel().Caption1), "dividendo e divisore vanno moltiplicati per 10");
    EXPECT_EQ(U(Panel().Caption2), "dividendo e divisore vanno moltiplicati per 100");
    EXPECT_EQ(U(Panel().Caption3), "dividendo e divisore vanno moltiplicati per 1000");
    sheet.diviso1Click();  // times 10: wrong
    EXPECT_EQ(U(Panel().Explanation),
              "IL DIVISORE HA 2 CIFRE DECIMALI\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 100");
    EXPECT_EQ(Panel().Height, 89);
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(state.PlacementErrors, 2);
    sheet.ok3Click();  // 123450 : 25, drawn again with nothing drawn at random
    // The commas are moved in the numbers already drawn: 1234,5 gains a zero to become 123450 and
    // 0,25 becomes 25. A fresh draw would ask a different exercise.
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(Row(1, 0, 25), "        1 2 3 4 5 0 : 2 5 ");
    EXPECT_EQ(Row(2, 19, 33), " ------------- ");
    EXPECT_EQ(U(Panel().Caption1), "per cominciare con 12 : 25");
    EXPECT_EQ(U(Panel().Caption2), "per cominciare con 123 : 25");
    EXPECT_TRUE(Panel().Visible);
    // From here on the divisor is treated as a whole number of two digits.
    EXPECT_EQ(Div().DivisorDec, 0);
    EXPECT_EQ(Div().DivisorInt, 2);

    sheet.diviso2Click();
    // 4 is the quotient digit and the remainder 23 follows from its units: 3, then 2.
    Type("432");  // 123 - 100 = 23
    Type("990");  // 234 - 225 = 09
    Type("302");  // 95 - 75 = 20
    EXPECT_EQ(Row(4, 13, 19), " 2 0 0 ");
    Type("80");
    EXPECT_EQ(Row(3, 21, 29), " 4 9 3 8 ");
    random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0});
    Type("0");
    // The choice 123 : 25 counted as a question but not as a placement; just the two choices about
    // the comma did.
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(state.PlacementErrors, 2);
    // Three choices and twelve digits make fifteen questions, and the two wrong choices leave
    // thirteen right.
    EXPECT_EQ(Score(), "15/13/1");
    EXPECT_TRUE(Calls().empty());
}

// The remainder has as many digits as the divisor once the commas have gone: 1357,9 : 125.
TEST_F(DivisionTest, ThreeDecimalDivisorGivesTheQuotientTenPointEight) {
    StartWith(9, Draws13579By0125());
    sheet.diviso2Click();
    sheet.diviso3Click();  // times 1000
    // Times 1000 the comma moves three places, from 1,3579 to 1357,9, and the divisor 0,125 loses
    // its own.
    EXPECT_EQ(Row(1, 9, 27), " 1 3 5 7,9 : 1 2 5 ");
    EXPECT_EQ(U(Panel().Caption1), "per cominciare con 135 : 125");
    EXPECT_EQ(U(Panel().Caption2), "per cominciare con 1357 : 125");
    sheet.diviso1Click();
    Type("1");
    // The remainder is 10, but three cells are asked, one for each digit of the divisor: 0, 1, 0
    // from the right.
    Type("010");  // 135 - 125, three digits
    EXPECT_EQ(Row(2, 10, 16), "0 1 0 7");
    EXPECT_EQ(sheet.CursorCol, 24);
    // 107 does not contain 125, so the quotient takes a 0 and the whole 107 remains, typed as 7,
    // 0, 1.
    Type("0701");  // 107 : 125 = 0
    EXPECT_EQ(Row(3, 12, 18), "1 0 7 9");
    // The 9 brought down is the first decimal, so the comma cell after the second quotient digit
    // comes next.
    EXPECT_EQ(sheet.CursorCol, 25);
    Type(",8");
    EXPECT_EQ(Row(3, 22, 26), "1 0,8");
    Type("97");  // 1079 - 1000 = 079
    // 8 x 5 = 40, to 49 is 9 with 4 carried, and the 7 was typed at the cell that received the 4.
    // The hundreds receive 2, from 16 and 4 to 27 less 7, and make the second try.
    EXPECT_EQ(state.CarryTries, 1);
    random.Push({0, 0, Nine(1), 0, Nine(1), 0, 0, 0, Nine(1), 0});
    Type("0");
    EXPECT_TRUE(Wrote("14,4=0"));
    EXPECT_EQ(state.CarryTries, 2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(state.CompletedCount, 1);
    // The choice to change the numbers and the power of ten are the two placements.
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(state.PlacementErrors, 0);
}

// Keep or change the numbers, then the power of ten, for each count of the divisor's
// decimals; 1,3579 divided by 125, 12,5, 1,25 or 0,125.
struct PowerCase {
    // Also the second draw of the exercise, so the digits stay the same in every case and just the
    // divisor's comma moves.
    int decimals;
    const char* preview;    // row 1, columns 1 to 19
    std::vector<int> clicks;  // diviso1, diviso2 or diviso3; 0 for ok3
    std::vector<const char*> explanations;
    // Here tries is also the number of questions asked, since the clicks stop before a first
    // partial dividend is chosen.
    int tries, errors, right;
    const char* laidOut;  // row 1, columns 10 to 26, before the start is chosen
};

class PowerOfTenTest : public DivisionTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerOfTenTest, EachChoiceIsJudgedAndTheNumbersAreLaidOutAgain) {
    const PowerCase& c = GetParam();
    StartWith(9, {0, c.decimals, Nine(1), 2, Nine(5), Nine(9), 7, 5, 3, Nine(1)});
    EXPECT_EQ(Row(1, 1, 19), c.preview);
    std::vector<std::string> shown;
    // Plays the clicks in order and notes each explanation as it appears. OK hides it again, so
    // none is noted twice.
    for (int click : c.clicks) {
        switch (click) {
        case 0: sheet.ok3Click(); break;
        case 1: sheet.diviso1Click(); break;
        case 2: sheet.diviso2Click(); break;
        case 3: sheet.diviso3Click(); break;
        }
        if (Panel().ExplanationVisible && !Panel().Explanation.isEmpty()) shown.push_back(U(Panel().Explanation));
    }
    EXPECT_EQ(shown, std::vector<std::string>(c.explanations.begin(), c.explanations.end()));
    EXPECT_EQ(state.PlacementTries, c.tries);
    EXPECT_EQ(state.PlacementErrors, c.errors);
    EXPECT_EQ(core.session.QuestionCount, c.tries);
    EXPECT_EQ(core.session.RightCount, c.right);
    // A wrong choice must lead to the same numbers as the right one: for 12,5 the clicks {2, 1}
    // and {1, 0, 3, 0} both end at 13,579 : 125.
    EXPECT_EQ(Row(1, 10, 26), c.laidOut);
    // The clicks end where the ordinary exercise begins: two buttons, the small panel and the
    // choice of the start still open.
    EXPECT_EQ(Div().StartPhase, 0);
    EXPECT_TRUE(Panel().Visible && Panel().Diviso1Visible && Panel().Diviso2Visible);
    EXPECT_FALSE(Panel().Diviso3Visible);
    EXPECT_EQ(Panel().Height, 89);
    EXPECT_EQ(random.Left(), 0u);
}

// A divisor without a comma asks one question, any other asks two. In {1, 0, 3, 0} both are
// answered wrongly, each followed by OK, which gives two tries, two errors and none right.
INSTANTIATE_TEST_SUITE_P(
    Choices, PowerOfTenTest,
    ::testing::Values(
        PowerCase{0, "1,3 5 7 9 : 1 2 5  ", {1}, {}, 1, 0, 1, "1,3 5 7 9 : 1 2 5"},
        PowerCase{0,
                  "1,3 5 7 9 : 1 2 5  ",
                  {2, 0},
                  {"IL DIVISORE E' SENZA VIRGOLA\rSI PU0' ESEGUIRE LA DIVISIONE COSI' COM'E'"},
                  1,
                  1,
                  0,
                  "1,3 5 7 9 : 1 2 5"},
        PowerCase{1, "1,3 5 7 9 : 1 2,5  ", {2, 1}, {}, 2, 0, 2, "1 3,5 7 9 : 1 2 5"},
        PowerCase{1,
                  "1,3 5 7 9 : 1 2,5  ",
                  {2, 2, 0},
                  {"IL DIVISORE HA 1 CIFRA DECIMALE\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 10"},
                  2,
                  1,
                  1,
                  "1 3,5 7 9 : 1 2 5"},
        PowerCase{1,
                  "1,3 5 7 9 : 1 2,5  ",
                  {1, 0, 3, 0},
                  {"IL DIVISORE HA LA VIRGOLA\rBISOGNA MODIFICARE DIVIDENDO E DIVISORE",
                   "IL DIVISORE HA 1 CIFRA DECIMALE\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 10"},
                  2,
                  2,
                  0,
                  "1 3,5 7 9 : 1 2 5"},
        PowerCase{2, "1,3 5 7 9 : 1,2 5  ", {2, 2}, {}, 2, 0, 2, "1 3 5,7 9 : 1 2 5"},
        PowerCase{2,
                  "1,3 5 7 9 : 1,2 5  ",
                  {2, 3, 0},
                  {"IL DIVISORE HA 2 CIFRE DECIMALI\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 100"},
                  2,
                  1,
                  1,
                  "1 3 5,7 9 : 1 2 5"},
        PowerCase{3,
                  "1,3 5 7 9 : 0,1 2 5",
                  {2, 1, 0},
                  {"IL DIVISORE HA 3 CIFRE DECIMALI\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 1000"},
                  2,
                  1,
                  1,
                  "1 3 5 7,9 : 1 2 5"},
        PowerCase{3, "1,3 5 7 9 : 0,1 2 5", {2, 3}, {}, 2, 0, 2, "1 3 5 7,9 : 1 2 5"}));

// The reason given when the longer start is chosen wrongly, and the shorter one wrongly.
TEST_F(DivisionTest, StartExplanationsForEqualAndIntegerPartStarts) {
    struct Case {
        int level;
        std::vector<int> draws;
        // The button pressed, always the wrong one: true for the longer start, diviso2, and false
        // for the shorter, diviso1.
        bool longer;
        const char* text;
    };
    const Case cases[] = {
        // 1234 : 12 begins with 12, which divides by itself.
        {6, {Nine(1), Nine(2), Nine(4), 3, 2, Nine(1)}, true,
         "NO, bisogna cominciare con 12 : 12\rperch\u00e9 12 pu\u00f2 essere diviso per se stesso "},
        // 63 : 7 begins with 63.
        {1, {Nine(7), Nine(3), Nine(6)}, false, "NO, \u00e9 necessario cominciare con 63 : 7\rperch\u00e9 6 \u00e9 minore di 7"},
        // 12,345 : 123 begins with the integer part 12.
        {9, {1, 0, Nine(1), 2, Nine(3), Nine(5), 4, 3, 2, Nine(1)}, true,
         "NO, bisogna cominciare con 12 : 123\rperch\u00e9 12 \u00e9 seguito dalla virgola"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StartWith(c.level, c.draws);
        // At level 9 the question about the comma comes first. This divisor, 123, has no decimals,
        // so leaving the numbers as they are is the right answer and opens the choice of the
        // start.
        if (c.level == 9) sheet.diviso1Click();  // as it is
        c.longer ? sheet.diviso2Click() : sheet.diviso1Click();
        EXPECT_EQ(U(Panel().Explanation), c.text);
        sheet.ok3Click();
        // OK has put the right start in place of the wrong one, and the first quotient digit can
        // be typed.
        EXPECT_TRUE(state.KeysEnabled);
        EXPECT_EQ(random.Left(), 0u);
    }
}

TEST_F(DivisionTest, QuotientAndRemainderExplanations) {
    // 9536 : 87 = 109 with the remainders 08, 83 and 53, every digit wrong twice.
    StartWith(6, {Nine(8), Nine(7), Nine(6), 3, 5, Nine(9)});
    // 95 already contains 87, so the shorter start is right and is the first of the three right
    // answers.
    sheet.diviso1Click();
    // 1 x 87 leaves 8. Each pair of keys below is wrong twice, so the sheet writes the right digit
    // itself and the next pair is typed at the following cell.
    Type("1");
    Type("00");  // 1 x 7 = 7, to 15 is 8 and 1 carried
    Type("11");  // 8 and 1 carried is 9, to 9 is 0
    Type("0");   // 83 : 87
    // 0 x 87 takes nothing away, so 83 remains: a 3 is wanted here and an 8 at the next cell.
    Type("00");
    Type("00");
    Type("88");  // 836 : 87 is 9
    Type("00");  // 9 x 7 = 63, to 66 is 3 and 6 carried
    random.Push({0, 0, 0, 0, 0, 0});
    Type("00");  // 72 and 6 carried is 78, to 83 is 5
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "errore1||RIPROVA", "errore2|1 x 7 = 7\rper arrivare a 15 mi manca 8: scrivo 8 e porto 1",
                           "errore1||RIPROVA", "errore2|1 x 8 = 8\r e 1 che riportavo fa 9\rper arrivare a 9 mi manca 0",
                           "errore1||RIPROVA", "errore2|0 x 7 = 0\rper arrivare a 3 mi manca 3",
                           "errore1||RIPROVA", "errore2|0 x 8 = 0\rper arrivare a 8 mi manca 8",
                           "errore1||RIPROVA", "errore2|836 diviso 87 fa 9",
                           "errore1||RIPROVA", "errore2|9 x 7 = 63\rper arrivare a 66 mi manca 3: scrivo 3 e porto 6",
                           "errore1||RIPROVA", "errore2|9 x 8 = 72\r e 6 che riportavo fa 78\rper arrivare a 83 mi manca 5",
                       }));
    // Two cells receive a carry, the tens of the first and of the last remainder, and each was
    // tried twice.
    EXPECT_EQ(state.CarryTries, 4);
    EXPECT_EQ(state.CarryErrors, 4);
    EXPECT_EQ(state.CompletedCount, 1);
    // The start, the quotient digits 1 and 0 are right; seven cells answered wrongly twice add
    // fourteen questions.
    EXPECT_EQ(Score(), "17/3/1");
}

// Every generated division of each level, worked as a pupil who knows the arithmetic would:
// the numbers read off the sheet, each quotient digit and remainder digit worked out from
// them, and every one of them judged right.
class GeneratedDivisionTest : public SessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeneratedDivisionTest, EveryDigitOfTheWorkedDivisionIsJudgedRight) {
    const int level = GetParam();
    // A fixed seed for each level makes a failure repeatable. The generator is put into the
    // context before the core is built from it, and is declared first so that it outlives core and
    // sheet.
    SeededRandom seeded(4321u + static_cast<unsigned>(level));
    ctx.random = &seeded;
    ProgramCore core(ctx);
    QuattroState state;
    state.Operation = OperationOf::Division;
    state.Level = level;
    ColumnSheet sheet(core, state);
    sheet.StartSession();
    // Indexed by the level, so the leading 0 is just a filler for the level that does not exist.
    const int dividendDigits[] = {0, 2, 3, 4, 3, 4, 4, 5, 5, 5};
    const int divisorDigits[] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 3};
    auto rowText = [&](int from, int to) {
        QByteArray t;
        for (int c = from; c <= to; ++c) t += sheet.Cell(c, 1);
        return t;
    };
    auto key = [&](char k) { sheet.foglioKeyPress(QChar::fromLatin1(k)); };
    // Digits and the count of decimals of a number written one character a cell.
    auto number = [](const QByteArray& text, int* decimals) {
        QByteArray digits;
        // -1 means that no comma has been met yet; the comma sets it to 0 and each later digit
        // adds one. "1 2,5" gives the digits 125 and one decimal.
        int dec = -1;
        for (char c : text) {
            if (c == ',') dec = 0;
            else if (c >= '0' && c <= '9') {
                digits += c;
                if (dec >= 0) ++dec;
            }
        }
        *decimals = std::max(0, dec);
        return digits;
    };
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        const int done = state.CompletedCount;
        // Errors add up over the 200 divisions, so each check compares with a count taken just
        // before.
        const int wrongAtStart = core.session.QuestionCount - core.session.RightCount;
        int drawnDecimals = 0, divisorDecimals = 0;
        // The two highest levels first show the numbers with their commas, and these have to be
        // read before the buttons rewrite the line.
        if (level >= 8) {
            const QByteArray line = rowText(1, 20);
            const int colon = static_cast<int>(line.indexOf(':'));
            ASSERT_GT(colon, 0);
            const QByteArray dividend = number(line.left(colon), &drawnDecimals);
            QByteArray divisor = number(line.mid(colon + 1), &divisorDecimals);
            ASSERT_EQ(dividend.size(), 5);
            ASSERT_NE(dividend.front(), '0');
            ASSERT_NE(dividend.back(), '0');
            ASSERT_LE(drawnDecimals, 4);
            ASSERT_GE(drawnDecimals, level == 8 ? 0 : 1);
            // "0,25" is read as 025 with two decimals. Without its first zero it has the digits
            // the level promises.
            if (divisor.startsWith('0')) divisor.remove(0, 1);  // "0," of a divisor below 1
            ASSERT_EQ(divisor.size(), divisorDigits[level]);
            ASSERT_LE(divisorDecimals, level == 8 ? 2 : 3);
            if (divisorDecimals > 0) {
                sheet.diviso2Click();
                // The buttons stand for 10, 100 and 1000, so the number of decimals is also the
                // number of the button.
                if (divisorDecimals == 1) sheet.diviso1Click();
                if (divisorDecimals == 2) sheet.diviso2Click();
                if (divisorDecimals == 3) sheet.diviso3Click();
            } else {
                sheet.diviso1Click();
            }
            ASSERT_FALSE(sheet.StartPanel.Ok3Visible);
            ASSERT_EQ(core.session.QuestionCount - core.session.RightCount, wrongAtStart);
        }
        int decimals = 0;
        // The colon is at column 20 in the final layout: what stands to its left is the dividend,
        // to its right the divisor.
        const QByteArray dividend = number(rowText(0, 19), &decimals);
        int commaFree = 0;
        const QByteArray divisor = number(rowText(21, 39), &commaFree);
        ASSERT_EQ(commaFree, 0);
        ASSERT_EQ(divisor.size(), divisorDigits[level]);
        ASSERT_NE(divisor.front(), '0');
        ASSERT_NE(divisor.back(), '0');
        ASSERT_NE(dividend.front(), '0');
        if (level < 8) {
            ASSERT_EQ(dividend.size(), dividendDigits[level]);
            ASSERT_NE(dividend.back(), '0');
        } else {
            // Zeros are added when the divisor had more decimals than the dividend: 1234,5 : 0,25
            // gives 5 + 1 = 6 digits. In the other direction decimals remain: 1,3579 : 1,25 keeps
            // 4 - 2 = 2.
            ASSERT_EQ(dividend.size(), 5 + std::max(0, divisorDecimals - drawnDecimals));
            ASSERT_EQ(decimals, std::max(0, drawnDecimals - divisorDecimals));
        }
        if (level == 7) {
            ASSERT_GE(decimals, 1);
        }
        if (level == 4 || level == 5) {
            // These two levels promise an easy start: each of the first two dividend digits is
            // above the divisor's, so two digits are enough to begin.
            ASSERT_GT(dividend[0], divisor[0]);
            ASSERT_GT(dividend[1], divisor[1]);
        }
        const long long v = divisor.toLongLong();

        // The start: the other button when the first is explained as wrong.
        sheet.diviso1Click();
        if (sheet.StartPanel.Ok3Visible) sheet.ok3Click();
        ASSERT_FALSE(sheet.StartPanel.Visible);
        // Taken after the start, because the first button is pressed on trial and may have added
        // an error.
        const int wrongBefore = core.session.QuestionCount - core.session.RightCount;
        int marked = 0;
        for (int c = 0; c < ColumnSheet::Cols; ++c) marked += sheet.Cell(c, 0) == "-";
        // n digits are marked by 2n - 1 dashes, since the gaps between them are filled: 3 dashes
        // mean 2 digits and 5 mean 3.
        const int first = (marked + 1) / 2;
        long long partial = dividend.left(first).toLongLong();
        int next = first;
        QByteArray quotient;
        int commaAfter = -1;
        int keys = 0;
        while (state.CompletedCount == done) {
            // Stops a division that no longer advances, which would otherwise keep the test
            // running forever.
            ASSERT_LT(++keys, 100);
            // Quotient digits stand in even columns, so an odd column in row 3 is the cell of the
            // comma. The number of digits before it is kept for the check at the end.
            if (sheet.CursorRow == 3 && sheet.CursorCol % 2 == 1) {
                commaAfter = static_cast<int>(quotient.size());
                key(',');
                continue;
            }
            ASSERT_EQ(sheet.CursorRow, 3);
            const long long q = partial / v, r = partial % v;
            ASSERT_LT(q, 10);
            quotient += static_cast<char>('0' + q);
            key(static_cast<char>('0' + q));
            // Noted after the quotient digit and compared below: as long as it has not changed,
            // the sheet is still asking digits of the same remainder.
            const int position = sheet.Position;
            const QByteArray rest = QByteArray::number(r);
            // From the last digit to the first, as the sheet asks them.
            for (auto d = rest.rbegin(); d != rest.rend(); ++d) key(*d);
            int zeros = 0;
            while (state.CompletedCount == done && sheet.Position == position) {
                // The leading zeros are found by trying and not worked out: after 34 : 12 the
                // remainder 10 needs none, while the 9 of 105 : 12 needs one.
                key('0');
                ASSERT_LT(++zeros, 4);
            }
            ASSERT_LE(rest.size() + zeros, divisor.size());
            // Brings down the next digit as the sheet does: 33 and a 4 make 334.
            if (next < dividend.size()) partial = r * 10 + (dividend[next++] - '0');
        }
        ASSERT_EQ(core.session.QuestionCount - core.session.RightCount, wrongBefore);
        // The commas are left out on both sides, so the quotient is compared as a whole number:
        // 34567 : 12 gives 02880, which reads as 2880.
        ASSERT_EQ(quotient.toLongLong(), dividend.toLongLong() / v);
        ASSERT_EQ(next, dividend.size());
        // Once the divisor is whole the quotient has as many decimals as the dividend: four for
        // 3,4567 : 12. Without decimals no comma may have been asked.
        if (decimals > 0) ASSERT_EQ(static_cast<int>(quotient.size()) - commaAfter, decimals);
        else ASSERT_EQ(commaAfter, -1);
    }
}

// Range leaves out its end, so these are the levels 1 to 9.
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedDivisionTest, ::testing::Range(1, 10));

// ---- The record of every answer

// A divisor of one digit: each quotient digit is a fact of its table, each remainder digit the
// product its explanation begins with; the time of an answer leaves the last feedback out.
TEST_F(DivisionTest, QuotientAndRemainderDigitsAreRecordedWithTheirFacts) {
    // Comes before the exercise starts, so that the choice of the start is recorded too.
    KeepAnswers("quattro");
    Start847();
    sheet.diviso2Click();  // 84 is not where to begin
    sheet.ok3Click();
    // The clock moves only when told to. This time falls between the OK and the first key and must
    // appear as the 1200 of the first quotient digit.
    answerClock.Advance(1200);
    Type("2");
    Type("1");
    // Appears as the 700 of the second try alone; the first try, typed with no time passed, has 0.
    answerClock.Advance(700);  // after the "RIPROVA"
    Type("3");
    Type("8");
    Type("56");
    Type("2");
    random.Push({Nine(5), Nine(9), 0, Nine(5)});
    Type("1");
    // Each row gives the kind of answer, its fact, what was given, what was expected, whether it
    // was right, which try it was and the time. So "remainder|2x3|3|2|0|2|700|0" is a 3 where 2
    // was due, wrong, at the second try.
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{
                                "start|NULL|84 : 3|8 : 3|0|1|0|0", "quotient|8:3|2|2|1|1|1200|0",
                                "remainder|2x3|1|2|0|1|0|0", "remainder|2x3|3|2|0|2|700|0", "quotient|24:3|8|8|1|1|0|0",
                                "remainder|8x3|5|0|0|1|0|0", "remainder|8x3|6|0|0|2|0|0", "quotient|7:3|2|2|1|1|0|0",
                                "remainder|2x3|1|1|1|1|0|0"}));
    // One row for the session, although a second exercise is already on the sheet by now.
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"quattro|DIVISIONI_2|2|0"});
}
