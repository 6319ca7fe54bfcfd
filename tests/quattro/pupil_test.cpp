// A pupil who does anything the sheet lets them do: random keys among the digits and the two
// commas, now and then the right digit, the buttons of whichever panel shows, held arrows
// (OK pressed while one is held among them), the cursor's blink and the slides in between.
// Every operation at every level, a few hundred exercises each: nothing may throw (the digit
// table's access does, off its positions), the cursor and the current cell stay on the
// sheet, the cursor blinks whenever a key is awaited, a key typed while a panel waits counts
// nothing, no arrow repeats and no row slides once the arrow panel has hidden, and every
// exercise reaches the next one within a bounded number of actions.
#include "diviso.h"
#include "meno.h"
#include "per.h"
#include "sheettest.h"

#include <random>

namespace {

struct PupilCase {
    int operation;
    int level;
};

std::string Name(const ::testing::TestParamInfo<PupilCase>& info) {
    static const char* const names[] = {"Addition", "Subtraction", "Multiplication", "Division"};
    return std::string(names[info.param.operation]) + std::to_string(info.param.level);
}

std::vector<PupilCase> EveryLevel() {
    const int levels[] = {9, 7, 6, 9};
    std::vector<PupilCase> cases;
    for (int op = 0; op < OperationOf::Count; ++op)
        for (int level = 1; level <= levels[op]; ++level) cases.push_back({op, level});
    return cases;
}

class PupilTest : public SessionTest, public ::testing::WithParamInterface<PupilCase> {
protected:
    // The digit the asked cell expects, so that the pupil is sometimes right.
    static int RightDigit(ColumnSheet& sheet) {
        const int p = sheet.Position;
        switch (sheet.State().Operation) {
        case OperationOf::Subtraction: return sheet.D(3, p);
        case OperationOf::Division: {
            auto* div = dynamic_cast<Division*>(sheet.CurrentOperation());
            if (!div->AwaitRemainder) return div->PartialDividend / div->DivisorValue;
            if (!div->RemainderStepPending) return div->Remainder % 10;
            return (div->PartialDividend - sheet.D(3, p) * div->DivisorValue) % 10;
        }
        default:  // addition and multiplication: the row being typed, its lone carry last
            return p == sheet.LastPosition && sheet.CarryLast ? sheet.D(7, p - 1) : sheet.D(6, p);
        }
    }
};

}  // namespace

TEST_P(PupilTest, AnythingThePupilDoesEndsInTheNextExercise) {
    const PupilCase c = GetParam();
    const unsigned seed = 97u * static_cast<unsigned>(c.operation) + static_cast<unsigned>(c.level);
    TwisterRandom draws(seed);
    ctx.random = &draws;
    ProgramCore core(ctx);
    QuattroState state;
    state.Operation = c.operation;
    state.Level = c.level;
    state.KeysEnabled = true;
    ColumnSheet sheet(core, state);
    std::mt19937 pupil(seed + 1000u);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(pupil) < percent; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(pupil); };
    const SessionState& session = core.session;

    ASSERT_NO_THROW(sheet.StartSession());
    constexpr int Exercises = 300;
    // A cell takes at most two wrong digits and a panel two wrong answers; commas typed
    // where none is due and the arrows' wanderings take the rest.
    constexpr int MaxActions = 3000;
    for (int n = 0; n < Exercises; ++n) {
        SCOPED_TRACE("exercise " + std::to_string(n));
        int actions = 0;
        while (state.CompletedCount == n) {
            ASSERT_LT(++actions, MaxActions) << "the exercise does not end";
            const StartPanelState& panel = sheet.StartPanel;
            const bool arrows = sheet.ArrowPanelVisible, start = panel.Visible;
            if (arrows || start) {
                ASSERT_FALSE(state.KeysEnabled);
            }
            ASSERT_FALSE(arrows && start) << "two panels at once";
            if (chance(15) && sheet.Timer1On) {
                ASSERT_NO_THROW(sheet.Timer1Timer());
            } else if (sheet.Timer3On && chance(70)) {
                ASSERT_NO_THROW(sheet.Timer3Timer());
            } else if (arrows && !chance(20)) {
                switch (pick(6)) {
                case 0: ASSERT_NO_THROW(sheet.dxClick()); break;
                case 1: ASSERT_NO_THROW(sheet.snClick()); break;
                case 2:
                    // An arrow held for a few ticks.
                    ASSERT_NO_THROW(pick(2) ? sheet.dxMouseDown() : sheet.snMouseDown());
                    for (int t = pick(8); t > 0 && sheet.Timer2On; --t) ASSERT_NO_THROW(sheet.Timer2Timer());
                    ASSERT_NO_THROW(sheet.dxMouseUp());
                    ASSERT_NO_THROW(sheet.dxClick());
                    break;
                case 3:
                    // OK pressed while an arrow is held: whatever follows, the repeat ends.
                    ASSERT_NO_THROW(pick(2) ? sheet.dxMouseDown() : sheet.snMouseDown());
                    ASSERT_NO_THROW(sheet.okadClick());
                    ASSERT_FALSE(sheet.Timer2On) << "the arrow repeats on after OK";
                    break;
                default: ASSERT_NO_THROW(sheet.okadClick()); break;
                }
            } else if (start && !chance(20)) {
                std::vector<void (ColumnSheet::*)()> buttons;
                if (panel.Diviso1Visible) buttons.push_back(&ColumnSheet::diviso1Click);
                if (panel.Diviso2Visible) buttons.push_back(&ColumnSheet::diviso2Click);
                if (panel.Diviso3Visible && panel.Height == 134) buttons.push_back(&ColumnSheet::diviso3Click);
                if (panel.Ok3Visible) buttons.push_back(&ColumnSheet::ok3Click);
                ASSERT_FALSE(buttons.empty()) << "a start panel with nothing to press";
                ASSERT_NO_THROW((sheet.*buttons[static_cast<size_t>(pick(static_cast<int>(buttons.size())))])());
            } else {
                const int asked = session.QuestionCount;
                char key = "0123456789,."[pick(12)];
                if (state.KeysEnabled && chance(40)) {
                    int digit = -1;
                    ASSERT_NO_THROW(digit = RightDigit(sheet));
                    ASSERT_GE(digit, 0);
                    ASSERT_LE(digit, 9);
                    key = static_cast<char>('0' + digit);
                }
                ASSERT_NO_THROW(sheet.foglioKeyPress(QChar::fromLatin1(key)));
                if (arrows || start) {
                    ASSERT_EQ(session.QuestionCount, asked) << "a key counted while a panel waits";
                }
            }
            if (state.KeysEnabled) {
                ASSERT_TRUE(sheet.Timer1On) << "the sheet waits for a key without a blinking cursor";
            }
            if (!sheet.ArrowPanelVisible) {
                ASSERT_FALSE(sheet.Timer2On) << "an arrow repeats with its panel hidden";
                ASSERT_FALSE(sheet.Timer3On) << "a row slides with its panel hidden";
            }
            ASSERT_GE(sheet.CursorCol, 0);
            ASSERT_LT(sheet.CursorCol, ColumnSheet::Cols);
            ASSERT_GE(sheet.CursorRow, 0);
            ASSERT_LT(sheet.CursorRow, ColumnSheet::Rows);
            ASSERT_GE(sheet.CurrentCol, 0);
            ASSERT_LT(sheet.CurrentCol, ColumnSheet::Cols);
            ASSERT_GE(sheet.CurrentRow, 0);
            ASSERT_LT(sheet.CurrentRow, ColumnSheet::Rows);
            ASSERT_LE(session.RightCount, session.QuestionCount);
            ASSERT_LE(state.CarryErrors, state.CarryTries);
            ASSERT_LE(state.PlacementErrors, state.PlacementTries);
        }
        ASSERT_EQ(state.CompletedCount, n + 1) << "one exercise at a time";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, PupilTest, ::testing::ValuesIn(EveryLevel()), Name);
