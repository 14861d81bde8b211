// Entity data lists and output, through typed expressions in a session with
// the Lisp module loaded.
#include "lisp_session_fixture.h"

#include "command_line.h"
#include "drawing_data.h"
#include "block_ref.h"
#include "my_view.h"
#include "object.h"

namespace {

// Checks what ENTGET, ENTMOD and their neighbours do by typing commands into a session and
// comparing printed Lisp values. A test draws its entity with typed lines, changes it through an
// evaluated expression and reads it back with a second evaluation. The second look is needed
// because ENTMOD gives nil both for a list it applied and for one it refused. Many expressions
// reach their entity through (entlast), so drawing anything in between would aim them at another
// one. In several tests the rows of a table run in order on one entity, and a row's expected text
// depends on the rows above it.
class LispEntityListTest : public LispSessionTest {
protected:
    // The printed list with its entity name cut off.
    std::wstring afterName(const std::wstring& printed)
    {
        // The name pair ends in ">)" and a blank, so end + 3 is where the next pair begins. "((-1
        // . <Entity name: 1f>) (0 . "LINE"))" becomes "(0 . "LINE"))". The bracket that closes the
        // whole list stays, which is why the expected texts end in one bracket more than their
        // pairs need.
        const std::size_t end = printed.find(L">)");
        // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
        // It does not stop the test, and the caller's own comparison is still made and printed.
        EXPECT_EQ(printed.rfind(L"((-1 . <Entity name: ", 0), 0u) << printed;
        return end == std::wstring::npos ? printed : printed.substr(end + 3);
    }

    // LINE goes on asking for points, so the empty line at the end is the Enter that closes it.
    // Without it the next typed text would be taken as a further point.
    void drawLine(const std::wstring& from, const std::wstring& to)
    {
        // The literals are wrapped because a braced list in a range-for needs all its elements to
        // be of one type.
        for (const std::wstring& text : {std::wstring(L"line"), from, to, std::wstring()})
            session.type(text);
    }
};

// The pairs come in the order the entity gives them, and reals are printed with three decimals.
TEST_F(LispEntityListTest, EntgetDescribesEachType)
{
    drawLine(L"0,0", L"10,0");
    // Both ends of a line stand under group 10, in drawing order; there is no group 11.
    EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")),
              L"(0 . \"LINE\") (67 . 0) (8 . \"0\") (10 0.000 0.000 0.000) (10 10.000 0.000 0.000))");

    for (const wchar_t* text : {L"circle", L"0,0", L"2"})
        session.type(text);
    // The colour pair is appended behind the radius, yet it is read back between the layer and the
    // centre: the order of the list given to ENTMOD does not carry over. A circle without a colour
    // of its own shows no 62 pair, as the line above does not either.
    evaluate(L"(entmod (append (entget (entlast)) '((62 . 1))))");
    EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")),
              L"(0 . \"CIRCLE\") (67 . 0) (8 . \"0\") (62 . 1) (10 0.000 0.000 0.000) (40 . 2.000))");
    // An argument that is no entity name gives nil instead of an error.
    EXPECT_EQ(evaluate(L"(entget \"text\")"), L"nil");
}

// Arc angles are printed as 0 and 90, unlike the rotation of a block reference, which a later test
// reads in radians.
TEST_F(LispEntityListTest, ArcAnglesStayInDegrees)
{
    // The middle point is the cosine and sine of 45 degrees, so the three points lie on the circle
    // of radius 1 around 0,0 and the arc runs from 0 to 90 degrees.
    for (const wchar_t* text : {L"arc", L"1,0", L"0.70710678118654757,0.70710678118654757", L"0,1"})
        session.type(text);
    const std::wstring described = evaluate(L"(entget (entlast))");
    // The start angle is printed as held, which may be a negative zero.
    EXPECT_TRUE(described.ends_with(L"(10 0.000 0.000 0.000) (40 . 1.000) (50 . 0.000) (51 . 90.000))") ||
                described.ends_with(L"(10 0.000 0.000 0.000) (40 . 1.000) (50 . -0.000) (51 . 90.000))"))
        << described;
}

// The rows share one circle and build on each other: radius 2 becomes 5, then 3.5, then the centre
// moves from 1,1 to 2,3, and the last row must leave all of that alone. Moving a row changes what
// the rows after it should expect.
TEST_F(LispEntityListTest, EntmodTakesIntegersAndKeepsPointsItIsNotGiven)
{
    for (const wchar_t* text : {L"circle", L"1,1", L"2"})
        session.type(text);
    const struct {
        std::wstring change;
        std::wstring described;
    } rows[] = {
        // A whole number where a real is read.
        {L"(entmod (subst '(40 . 5) (assoc 40 (entget (entlast))) (entget (entlast))))",
         L"(10 1.000 1.000 0.000) (40 . 5.000))"},
        // No point pair: the centre stays.
        {L"(entmod (list (assoc -1 (entget (entlast))) '(40 . 3.5)))", L"(10 1.000 1.000 0.000) (40 . 3.500))"},
        // Short pairs are passed over.
        {L"(entmod (list (assoc -1 (entget (entlast))) '(40) '(10 2 3)))", L"(10 2.000 3.000 0.000) (40 . 3.500))"},
        // Without a -1 pair first or second nothing changes.
        {L"(entmod (list '(8 . \"0\") '(40 . 1) (assoc -1 (entget (entlast)))))", L"(10 2.000 3.000 0.000) (40 . 3.500))"},
    };
    // The value is nil for the applied rows and for the last one, so only the description read
    // afterwards tells them apart.
    for (const auto& row : rows) {
        EXPECT_EQ(evaluate(row.change), L"nil");
        const std::wstring described = evaluate(L"(entget (entlast))");
        EXPECT_TRUE(described.ends_with(row.described)) << row.change << "\n" << described;
    }
}

// A list with a value its entity cannot take changes nothing at all; one
// whose values all fit is applied whole.
TEST_F(LispEntityListTest, EntmodRefusesAWholeListForOneValueOfTheWrongKindOrRange)
{
    for (const wchar_t* text : {L"circle", L"1,1", L"2"})
        session.type(text);
    // These leading pairs stay the same in every row but the last, which adds a colour between the
    // layer and the centre and so spells out its whole text.
    const std::wstring circle = L"(0 . \"CIRCLE\") (67 . 0) (8 . \"0\") ";
    // The fifth row is applied and sets the radius to 4, so refusals above it expect 2.000 and
    // those below it 4.000. In "(8 . 5) (40 . 6.0)" the radius alone would fit; that it stays 4
    // shows the bad layer value holds back its neighbour too.
    const struct {
        std::wstring pairs;
        std::wstring described;
    } rows[] = {
        {L"(40 . -3.0)", circle + L"(10 1.000 1.000 0.000) (40 . 2.000))"},
        {L"(40 . \"abc\")", circle + L"(10 1.000 1.000 0.000) (40 . 2.000))"},
        {L"(40 . 0)", circle + L"(10 1.000 1.000 0.000) (40 . 2.000))"},
        {L"(40 . 1e300)", circle + L"(10 1.000 1.000 0.000) (40 . 2.000))"},
        {L"(40 . 4)", circle + L"(10 1.000 1.000 0.000) (40 . 4.000))"},
        {L"(8 . 5) (40 . 6.0)", circle + L"(10 1.000 1.000 0.000) (40 . 4.000))"},
        {L"(8 . \"\")", circle + L"(10 1.000 1.000 0.000) (40 . 4.000))"},
        {L"(62 . -1)", circle + L"(10 1.000 1.000 0.000) (40 . 4.000))"},
        {L"(62 . 2.5)", circle + L"(10 1.000 1.000 0.000) (40 . 4.000))"},
        {L"(370 . 999)", circle + L"(10 1.000 1.000 0.000) (40 . 4.000))"},
        {L"(10 \"a\" 2)", circle + L"(10 1.000 1.000 0.000) (40 . 4.000))"},
        {L"(10 5 6) (62 . 3)",
         L"(0 . \"CIRCLE\") (67 . 0) (8 . \"0\") (62 . 3) (10 5.000 6.000 0.000) (40 . 4.000))"},
    };
    for (const auto& row : rows) {
        // The -1 pair is put in front because ENTMOD looks for it first or second. The row's pairs
        // sit inside one quoted list, so they are taken literally and nothing in them is
        // evaluated.
        EXPECT_EQ(evaluate(L"(entmod (append (list (assoc -1 (entget (entlast)))) '(" + row.pairs + L")))"), L"nil");
        EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")), row.described) << row.pairs;
    }

    // The point 5 away from the centre 0,0 gives the radius 5, and the two numbers after it are
    // the start and end angles.
    for (const wchar_t* text : {L"arc", L"c", L"0,0", L"@0,5", L"0", L"90"})
        session.type(text);
    const std::wstring arc = L"(0 . \"ARC\") (67 . 0) (8 . \"0\") (10 0.000 0.000 0.000) ";
    EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")), arc + L"(40 . 5.000) (50 . 0.000) (51 . 90.000))");
    // The start angle 10 is good and comes before the bad end angle. Were pairs applied as they
    // are read, the arc would now start at 10; it must still start at 0.
    evaluate(L"(entmod (append (list (assoc -1 (entget (entlast)))) '((50 . 10) (51 . \"x\"))))");
    EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")), arc + L"(40 . 5.000) (50 . 0.000) (51 . 90.000))");
    // The same start angle with a number for the end is taken, so it was the text "x" that held
    // the first list back.
    evaluate(L"(entmod (append (list (assoc -1 (entget (entlast)))) '((50 . 10) (51 . 80))))");
    EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")), arc + L"(40 . 5.000) (50 . 10.000) (51 . 80.000))");
}

// Text height and rotation, a reference's scales and rotation: a list with
// one value the entity cannot take (a height not above 0, a scale of 0, a
// text where a number is read) changes nothing; one that fits is applied
// whole, and one UNDO takes all of it back.
TEST_F(LispEntityListTest, EntmodOfTextAndReferenceValuesIsCheckedAndUndoneWhole)
{
    for (const wchar_t* text : {L"TEXT", L"Door", L"2,3", L"2.5", L""})
        session.type(text);
    // Both entities are kept in Lisp variables, since (entlast) moves on with each new entity and
    // this test goes back and forth between the two.
    const std::wstring textName = evaluate(L"(setq tx (entlast))");
    drawLine(L"0,0", L"1,0");
    session.type(L"BLOCK");
    // The selection is made while BLOCK is asking for it. The empty line that follows closes the
    // selection, then come the base point and the name, and INSERT places the finished block at
    // 5,5.
    session.view.addToSelection(session.drawing.model.entities.back()->id, true);
    for (const wchar_t* text : {L"", L"0,0", L"B1", L"INSERT", L"B1", L"5,5"})
        session.type(text);
    evaluate(L"(setq in (entlast))");
    // If INSERT had made nothing, "in" could name the text itself and the reference rows would
    // test the wrong entity.
    ASSERT_NE(evaluate(L"in"), textName);
    const std::wstring text = L"(0 . \"TEXT\") (67 . 0) (8 . \"0\") (10 2.000 3.000 0.000) ";
    const std::wstring insert = L"(0 . \"INSERT\") (67 . 0) (8 . \"0\") (2 . \"B1\") (10 5.000 5.000 0.000) ";
    // No row here may change anything, so all rows of one entity expect the same text. Two rows
    // put a good value behind the bad one, which must not get through either. Group 43 is checked
    // although ENTGET does not print it.
    const struct {
        const wchar_t* entity; // tx or in
        std::wstring pairs;
        std::wstring described;
    } rows[] = {
        {L"tx", L"'(40 . 0)", text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))"},
        {L"tx", L"'(40 . -2)", text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))"},
        {L"tx", L"'(40 . \"abc\")", text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))"},
        {L"tx", L"'(50 . \"x\") '(40 . 3)", text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))"},
        {L"tx", L"'(1 . 5)", text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))"},
        // The answer of a height question cancelled with Esc: a pair without
        // a value is passed over, the height stays.
        {L"tx", L"(cons 40 nil)", text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))"},
        {L"in", L"'(41 . 0)", insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))"},
        {L"in", L"'(42 . 0.0)", insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))"},
        {L"in", L"'(43 . 0)", insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))"},
        {L"in", L"'(41 . \"2\")", insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))"},
        {L"in", L"'(43 . \"z\") '(41 . 2)", insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))"},
        {L"in", L"'(50 . \"r\")", insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))"},
        {L"in", L"'(50 . 1e300)", insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))"},
    };
    for (const auto& row : rows) {
        // The pairs go to LIST one by one, each with its own quote, because one row has to
        // evaluate a CONS.
        const std::wstring change = L"(entmod (list (assoc -1 (entget " + std::wstring(row.entity) + L")) " + row.pairs + L"))";
        EXPECT_EQ(evaluate(change), L"nil");
        EXPECT_EQ(afterName(evaluate(L"(entget " + std::wstring(row.entity) + L")")), row.described) << change;
    }
    // Taken after the refused lists, so the comparison below counts from the state they left.
    const std::size_t steps = session.drawing.undo.depth();

    // Lists that fit: a negative scale mirrors, rotations may be 0 or below.
    const std::wstring textChanged = L"(0 . \"TEXT\") (67 . 0) (8 . \"0\") (62 . 2) (10 4.000 3.000 0.000) "
                                     L"(40 . 4.000) (1 . \"Window\") (50 . -0.500))";
    // The list for the reference also sets group 43 to 2, which is not among the pairs read back.
    const std::wstring insertChanged = L"(0 . \"INSERT\") (67 . 0) (8 . \"0\") (2 . \"B1\") (62 . 3) "
                                       L"(10 5.000 5.000 0.000) (41 . 2.000) (42 . -1.500) (50 . 0.250))";
    evaluate(L"(entmod (list (assoc -1 (entget tx)) '(10 4 3) '(40 . 4) '(1 . \"Window\") '(50 . -0.5) '(62 . 2)))");
    EXPECT_EQ(afterName(evaluate(L"(entget tx)")), textChanged);
    // Five values went in with one list, and a single UNDO has to bring back all of them:
    // position, height, text, rotation and colour.
    session.type(L"UNDO");
    EXPECT_EQ(afterName(evaluate(L"(entget tx)")), text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))");
    EXPECT_EQ(session.drawing.undo.depth(), steps + 1);

    // A Lisp-defined command is one step, however many entities it changes.
    evaluate(L"(defun c:restyle () "
             L"(entmod (list (assoc -1 (entget tx)) '(10 4 3) '(40 . 4) '(1 . \"Window\") '(50 . -0.5) '(62 . 2))) "
             L"(entmod (list (assoc -1 (entget in)) '(41 . 2) '(42 . -1.5) '(43 . 2) '(50 . 0.25) '(62 . 3))))");
    session.type(L"RESTYLE");
    // The command has ended only when both numbers are back at 0; reading the entities sooner
    // could catch it between its two ENTMOD calls.
    ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0 && session.view.commandId == 0; }));
    EXPECT_EQ(afterName(evaluate(L"(entget tx)")), textChanged);
    EXPECT_EQ(afterName(evaluate(L"(entget in)")), insertChanged);
    // One UNDO is typed for two changed entities, and both must be back as they were.
    session.type(L"UNDO");
    EXPECT_EQ(afterName(evaluate(L"(entget tx)")), text + L"(40 . 2.500) (1 . \"Door\") (50 . 0.000))");
    EXPECT_EQ(afterName(evaluate(L"(entget in)")), insert + L"(41 . 1.000) (42 . 1.000) (50 . 0.000))");
}

// A bulge belongs to the vertex pair just before it, so the 10 and 42 pairs have to alternate in
// the list.
TEST_F(LispEntityListTest, PolylineBulgesSurviveARoundTrip)
{
    for (const wchar_t* text : {L"pline", L"0,0", L"10,0", L"10,10", L""})
        session.type(text);
    ASSERT_EQ(evaluate(L"(cdr (assoc 0 (entget (entlast))))"), L"\"LWPOLYLINE\"");
    evaluate(L"(entmod (list (assoc -1 (entget (entlast))) '(10 0 0) '(42 . 0.5) '(10 10 0) '(42 . 0) '(10 10 10) "
             L"'(42 . -1)))");
    const std::wstring edited = evaluate(L"(entget (entlast))");
    // ENTGET's own list goes straight back in. Every bulge must come out again at its own vertex,
    // the 0 in the middle included, because a dropped one would shift or lose its neighbours.
    evaluate(L"(entmod (entget (entlast)))");
    const std::wstring again = evaluate(L"(entget (entlast))");
    EXPECT_EQ(again, edited);
    EXPECT_TRUE(edited.ends_with(L"(10 0.000 0.000) (42 . 0.500) (10 10.000 0.000) (42 . 0.000) (10 10.000 10.000) "
                                 L"(42 . -1.000))"))
        << edited;
}

TEST_F(LispEntityListTest, BlockReferenceRotationRoundTripsInRadians)
{
    drawLine(L"0,0", L"1,0");
    session.type(L"BLOCK");
    session.view.addToSelection(session.drawing.model.entities.back()->id, true);
    for (const wchar_t* text : {L"", L"0,0", L"B1", L"INSERT", L"B1", L"5,5"})
        session.type(text);
    // The pointer is read again after ENTMOD, so the test also relies on the reference being
    // changed in place and not replaced.
    auto* reference = dynamic_cast<mmBlockRef*>(session.drawing.model.entities.back().get());
    ASSERT_NE(reference, nullptr);
    // Selected beforehand, so the lines typed after ROTATE are its base point and angle.
    session.view.addToSelection(reference->id, true);
    for (const wchar_t* text : {L"ROTATE", L"5,5", L"90"})
        session.type(text);
    // The entity holds degrees while its data list shows radians: 90 * pi / 180 = 1.571.
    ASSERT_NEAR(reference->rotation, 90.0, 1e-9);

    const std::wstring described =
        L"(0 . \"INSERT\") (67 . 0) (8 . \"0\") (2 . \"B1\") (10 5.000 5.000 0.000) (41 . 1.000) (42 . 1.000) "
        L"(50 . 1.571))";
    EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")), described);
    // The inner list is passed on as a value, not as its printed text. The rounded 1.571 would
    // come back as about 90.01 degrees, and a radian value taken for degrees would leave 1.571;
    // both miss the tolerance of 1e-9.
    EXPECT_EQ(evaluate(L"(entmod (entget (entlast)))"), L"nil");
    EXPECT_NEAR(reference->rotation, 90.0, 1e-9);
    EXPECT_EQ(afterName(evaluate(L"(entget (entlast))")), described);
}

// The place in the walk is kept from one evaluation to the next, so the rows are one sequence and
// cannot be reordered.
TEST_F(LispEntityListTest, TblnextWalksTheBlocksThenStartsAgain)
{
    // Each block gets a line drawn just for it, which is then the last entity and the one
    // selected.
    for (const wchar_t* name : {L"B1", L"B2"}) {
        drawLine(L"0,0", L"1,0");
        session.type(L"BLOCK");
        session.view.addToSelection(session.drawing.model.entities.back()->id, true);
        for (const wchar_t* text : {L"", L"0,0", name})
            session.type(text);
    }
    // The second row writes the table name in capitals and still gets B2: letter case does not
    // start a walk of its own.
    const struct {
        std::wstring expression;
        std::wstring result;
    } rows[] = {
        {L"(cdr (assoc 2 (tblnext \"block\")))", L"\"B1\""},
        {L"(cdr (assoc 2 (tblnext \"BLOCK\")))", L"\"B2\""},
        {L"(tblnext \"block\")", L"nil"},
        // After the end the walk starts again.
        {L"(cdr (assoc 2 (tblnext \"block\")))", L"\"B1\""},
        // A second argument other than nil rewinds it.
        {L"(cdr (assoc 2 (tblnext \"block\" T)))", L"\"B1\""},
        {L"(cdr (assoc 2 (tblnext \"block\")))", L"\"B2\""},
        {L"(tblnext \"layer\")", L"nil"},
        {L"(tblnext 3)", L"nil"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(evaluate(row.expression), row.result) << row.expression;
    const std::wstring entry = evaluate(L"(tblnext \"block\" T)");
    // The text is cut before the value of group 70, and below before the entity name, so neither
    // is fixed by this test.
    EXPECT_EQ(entry.rfind(L"((0 . \"BLOCK\") (2 . \"B1\") (70 . ", 0), 0u) << entry;
    EXPECT_NE(entry.find(L"(10 0.000 0.000 0.000) (-2 . <Entity name: "), std::wstring::npos) << entry;
}

TEST_F(LispEntityListTest, EntnextWalksPastErasedEntities)
{
    EXPECT_EQ(evaluate(L"(entnext)"), L"nil");
    drawLine(L"0,0", L"1,0");
    drawLine(L"0,0", L"2,0");
    // The flag is set directly, so the line stays in the entity list and the walk has to step over
    // it.
    session.drawing.model.entities.front()->erased = true;
    const std::wstring last = evaluate(L"(entlast)");
    // With the first line erased, the first living entity is also the last one.
    EXPECT_EQ(evaluate(L"(entnext)"), last);
    EXPECT_EQ(evaluate(L"(entnext (entlast))"), L"nil");
}

TEST_F(LispEntityListTest, PrintingShowsTheValue)
{
    // Each text holds the output and then the value. PRINC writes a string without quotes and
    // PRIN1 with them, while the value below is quoted either way; PRINT leaves a blank behind its
    // output.
    const struct {
        std::wstring expression;
        std::wstring shownAndValue;
    } rows[] = {
        {L"(princ \"hi\")", L"> (princ \"hi\")\nhi\n\"hi\""},
        {L"(prin1 \"hi\")", L"> (prin1 \"hi\")\n\"hi\"\n\"hi\""},
        {L"(princ (list 1 2.5 \"a\"))", L"> (princ (list 1 2.5 \"a\"))\n(1 2.500 a)\n(1 2.500 \"a\")"},
        {L"(print 7)", L"> (print 7)\n7 \n7"},
        {L"(prompt '(1))", L"> (prompt '(1))\nnil"},
        // Each line of a prompt reaches the history, also one of several;
        // output and value each stand on lines of their own.
        {L"(prompt \"a\\nb\")", L"> (prompt \"a\\nb\")\na\nb\nnil"},
        {L"(list (prompt \"one\") (prompt \"\\ntwo\"))", L"\none\ntwo\n(nil nil)"},
    };
    for (const auto& row : rows) {
        session.type(row.expression);
        ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0; }));
        // The history itself is searched, since the echoed line and the output are being tested as
        // well as the value. Carriage returns are dropped so that the expected texts can be
        // written with plain line feeds.
        std::wstring text = session.line.history;
        std::erase(text, L'\r');
        EXPECT_NE(text.find(row.shownAndValue), std::wstring::npos) << row.expression << "\n" << session.historyTail(200);
    }
}

TEST_F(LispEntityListTest, EntextGivesTheBox)
{
    drawLine(L"1,2", L"4,6");
    // The box is given as lowest x, lowest y, highest x, highest y.
    EXPECT_EQ(evaluate(L"(tv-entext (entlast))"), L"(1.000 2.000 4.000 6.000)");
}

TEST_F(LispEntityListTest, SsfilterKeepsTheMatchingEntities)
{
    drawLine(L"0,0", L"1,0");
    for (const wchar_t* text : {L"circle", L"0,0", L"2"})
        session.type(text);
    drawLine(L"0,0", L"3,0");
    // The circle lies between the two lines in the drawing, so the count of 2 needs a search that
    // goes on past an entity that does not match.
    EXPECT_EQ(evaluate(L"(sslength (ssget \"X\" '((0 . \"LINE\"))))"), L"2");
    // The whole number 2 matches the radius held as a real.
    EXPECT_EQ(evaluate(L"(sslength (ssget \"X\" '((0 . \"CIRCLE\") (40 . 2))))"), L"1");
    // Neither line has a colour of its own, so no entity matches, and the length is then 0.
    EXPECT_EQ(evaluate(L"(sslength (ssget \"X\" '((0 . \"LINE\") (62 . 1))))"), L"0");
}

} // namespace
