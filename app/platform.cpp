#include "app/platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QToolButton>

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

int StrToInt(const QString& text) {
    return strToInt(toText(text));
}

namespace {

class BoxSink : public MessageSink {
public:
    void error(QWidget* parent, const QString& text) override {
        QMessageBox::critical(parent, QCoreApplication::applicationName(), text);
    }
    void warning(QWidget* parent, const QString& text) override {
        QMessageBox::warning(parent, QStringLiteral("Warnung"), text);
    }
};

std::unique_ptr<MessageSink>& sinkSlot() {
    static std::unique_ptr<MessageSink> sink = std::make_unique<BoxSink>();
    return sink;
}

}  // namespace

MessageSink& messages() { return *sinkSlot(); }

std::unique_ptr<MessageSink> setMessageSink(std::unique_ptr<MessageSink> sink) {
    std::swap(sinkSlot(), sink);
    return sink;
}

QString withFullStop(const QString& message) {
    return message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
}

void runHandler(QWidget* parent, const std::function<void()>& body) {
    try {
        body();
    } catch (const InputRejected& e) {
        messages().warning(parent, toQString(std::string(e.what())));
    } catch (const ConvertError& e) {
        messages().error(parent, withFullStop(toQString(std::string(e.what()))));
    } catch (const std::bad_alloc&) {
        messages().error(parent, QStringLiteral("Nicht gen\u00FCgend Speicher f\u00FCr diese Zeichnung."));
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

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::TabFocus);
    connect(up_, &QToolButton::clicked, this, &TUpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &TUpDown::stepDown);
}

void TUpDown::setPosition(int position) {
    position_ = std::clamp(position, 0, 100);
}

void TUpDown::stepUp() {
    if (position_ >= 100) return;
    ++position_;
    emit clicked(Direction::Up);
}

void TUpDown::stepDown() {
    if (position_ <= 0) return;
    --position_;
    emit clicked(Direction::Down);
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Up) stepUp();
    else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Down) stepDown();
    else QWidget::keyPressEvent(event);
}

void TUpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace tarvel
