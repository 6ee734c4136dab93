// The handler wrapper: every exception a handler body lets out ends in a
// box, and the program goes on.

#include <stdexcept>

#include <QWidget>
#include <gtest/gtest.h>

#include "app/platform.h"
#include "core/errors.h"
#include "tests/support/window_fixture.h"

using testsupport::RecordingSink;
using testsupport::ShownMessage;

// Throws five kinds of exception through tarvel::runHandler, with a RecordingSink in place of the
// current message sink, and compares the kind and text of the message each one leaves in a local
// vector.
TEST(RunHandler, EveryExceptionEndsInItsBox) {
    std::vector<ShownMessage> shown;
    auto previous = tarvel::setMessageSink(std::make_unique<RecordingSink>(&shown));
    QWidget parent;
    const QString general = QString::fromUtf8("Ein unerwarteter Fehler ist aufgetreten; die Aktion wurde abgebrochen.");
    struct Case { std::function<void()> body; ShownMessage::Kind kind; QString text; };
    // InputRejected keeps its text as a warning, while ConvertError's text gains a full stop. The
    // "vector" of out_of_range must not reach the user, and 42 is no std::exception, so only a
    // catch-all handler can take it.
    const Case cases[] = {
        {[] { throw tarvel::InputRejected("Bitte 7 oder 8 Zahlen eingeben!!"); }, ShownMessage::Warning,
         "Bitte 7 oder 8 Zahlen eingeben!!"},
        {[] { throw tarvel::ConvertError("'x' ist kein g\xC3\xBCltiger Integerwert"); }, ShownMessage::Error,
         QString::fromUtf8("'x' ist kein g\u00FCltiger Integerwert.")},
        {[] { throw std::bad_alloc(); }, ShownMessage::Error,
         QString::fromUtf8("Nicht gen\u00FCgend Speicher f\u00FCr diese Zeichnung.")},
        {[] { throw std::out_of_range("vector"); }, ShownMessage::Error, general},
        {[] { throw 42; }, ShownMessage::Error, general},
    };
    for (const Case& c : cases) {
        // Emptied so that the count of one below covers this case alone.
        shown.clear();
        bool after = false;
        tarvel::runHandler(&parent, [&] {
            c.body();
            after = true;
        });
        EXPECT_FALSE(after);
        // Fatal, because shown[0] must not be read from an empty vector.
        ASSERT_EQ(shown.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_EQ(shown[0].text, c.text);
    }
    tarvel::setMessageSink(std::move(previous));
}
