#include "app/platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "core/errors.h"

namespace tarvel {

Text toText(const QString& s) {
    const QList<uint> ucs4 = s.toUcs4();
    return Text(ucs4.begin(), ucs4.end());
}

QString toQString(TextView text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

QString toQString(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

int strToInt(const QString& text) {
    return strToInt(toText(text));
}

namespace {

// A font set on a window does not reach the windows it opens, so each box
// takes its parent window's font, as every other text of the program does.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    if (parent) box.setFont(parent->window()->font());
    box.exec();
}

class BoxSink : public MessageSink {
public:
    void error(QWidget* parent, const QString& text) override {
        showBox(parent, QMessageBox::Critical, QCoreApplication::applicationName(), text);
    }
    void warning(QWidget* parent, const QString& text) override {
        showBox(parent, QMessageBox::Warning, QStringLiteral("Warnung"), text);
    }
};

std::unique_ptr<MessageSink>& sinkSlot() {
    static std::unique_ptr<MessageSink> sink = std::make_unique<BoxSink>();
    return sink;
}

}  // namespace

MessageSink& messages() { return *sinkSlot(); }

std::unique_ptr<MessageSink> messageBoxSink() { return std::make_unique<BoxSink>(); }

std::unique_ptr<MessageSink> setMessageSink(std::unique_ptr<MessageSink> sink) {
    std::swap(sinkSlot(), sink);
    return sink;
}

QString withFullStop(const QString& message) {
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

void showRefusal(QWidget* parent, const Refusal& refusal) {
    const QString text = toQString(refusal.message);
    if (refusal.kind == RefusalKind::Warning) messages().warning(parent, text);
    else messages().error(parent, withFullStop(text));
}

void runHandler(QWidget* parent, const std::function<void()>& body) {
    try {
        body();
    } catch (const InputRejected& e) {
        showRefusal(parent, Refusal{RefusalKind::Warning, e.what()});
    } catch (const ConvertError& e) {
        showRefusal(parent, Refusal{RefusalKind::Error, e.what()});
    } catch (const std::bad_alloc&) {
        messages().error(parent, QStringLiteral("Nicht gen\u00FCgend Speicher f\u00FCr diese Zeichnung."));
    } catch (...) {
        // A fault of the program, not of the input: the action stops, the
        // program and the user's data stay.
        messages().error(parent, QStringLiteral("Ein unerwarteter Fehler ist aufgetreten; die Aktion wurde abgebrochen."));
    }
}

QSize outerSize(const QWidget* window) {
    return window->frameGeometry().size();
}

void setOuterSize(QWidget* window, int width, int height) {
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    window->resize(width - frame.width(), height - frame.height());
}

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = outerSize(window);
    const int left = std::max(0, (area.width() - size.width()) / 2);
    const int top = std::max(0, (area.height() - size.height()) / 2);
    window->move(area.x() + left, area.y() + top);
}

}  // namespace tarvel
