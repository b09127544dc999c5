/*
 * Implements the program's widgets on Qt. Each constructor sets the object name and connects the
 * widget's own change signal, when it has one, to `fire`, together with the event name and the
 * matching handler. The setters used from code return early when the value is unchanged. Otherwise
 * they set the value through Qt, which emits that signal, and then call `rethrowPending`. Typed
 * keys reach `controlKey` only after `InputControl` has run the key handlers. Mouse releases and
 * hover entries call `fire` for `Click` and `MouseMove`. `Timer` hands each timeout to
 * `runTimerHandler`.
 */
#include "platform/controls.h"

#include "platform/inputevents.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace platform {

void setBackColor(QWidget* w, const QColor& c)
{
    // Copying the palette, changing only the Base role and setting it back leaves every other
    // colour as it was; Base is what an input field paints its text area with.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

QColor backColor(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget* parent, const QString& name) : InputControl(parent)
{
    setObjectName(name);
    // textChanged is emitted for typing and for QLineEdit::setText alike, so a text set from code
    // also runs Change.
    connect(this, &QLineEdit::textChanged, this, [this] { fire(this, "Change", Change); });
}

void TextBox::controlKey(QKeyEvent* e)
{
    // A paste key never reaches the line edit: a read-only box swallows it, and an editable one
    // pastes through pasteFrom with the same limit and figure settings as typed text.
    if (isPasteKey(e)) {
        if (!isReadOnly())
            runHandler(objectName() + QStringLiteral(".Paste"), [&] {
                pasteFrom({this, &events, m_maxLength, Figure, FigureMessage, FigureDecimals}, QClipboard::Clipboard);
            });
        return;
    }
    // The limit on typing, kept here rather than by the line edit, which
    // would also cut a text set from code.
    if (!isReadOnly() && typesCharacter(e) && e->text().at(0).isPrint() &&
        UnselectedText().size() + e->text().size() > m_maxLength) {
        // With a limit of 5 and "12345" in the box and nothing selected, a typed "6" gives 5 + 1 >
        // 5 and is dropped; with "45" selected, 3 + 1 fits.
        if (Figure)
            tellFigureTooLong();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool TextBox::event(QEvent* e)
{
    bool handled = false;
    // When bringsText accepts the event, takeInText checks it like a paste; if it reports the
    // event handled, the line edit never sees it.
    if (bringsText(e))
        runHandler(objectName() + QStringLiteral(".Paste"), [&] {
            handled = takeInText({this, &events, m_maxLength, Figure, FigureMessage, FigureDecimals}, e);
        });
    return handled || QLineEdit::event(e);
}

void TextBox::setText(const QString& t)
{
    // No length limit is applied here, and an equal text returns before Change could run.
    if (t == text())
        return;
    QLineEdit::setText(t);
    // Called only after QLineEdit::setText, and so after the Change that textChanged triggered.
    rethrowPending();
}

void TextBox::setPasswordChar(bool on)
{
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    // "*" for every character, whatever the style's own mask.
    setStyleSheet(on ? QStringLiteral("lineedit-password-character: 42") : QString());
}

// ---------------------------------------------------------------- MemoBox

MemoBox::MemoBox(QWidget* parent, const QString& name) : QPlainTextEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
}

void MemoBox::setText(const QString& t)
{
    // An unchanged text is not set again.
    if (t != toPlainText())
        setPlainText(t);
}

void MemoBox::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    // Runs after every release over the box, including one that ends a text selection.
    fire(this, "Click", Click);
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption) : InputControl(caption, parent)
{
    setObjectName(name);
    // toggled, unlike clicked, is also emitted for setChecked from code, so Click runs either way.
    connect(this, &QCheckBox::toggled, this, [this] { fire(this, "Click", Click); });
}

void CheckBox::setValue(int v)
{
    // Any nonzero value checks the box: 1, -1 and 2 all count as checked.
    const bool on = v != 0;
    if (on == isChecked())
        return;
    setChecked(on);
    rethrowPending();
}

void CheckBox::controlKey(QKeyEvent* e)
{
    // Window keys stop here; everything else gets the check box's own handling.
    if (!isWindowKey(e))
        QCheckBox::keyPressEvent(e);
}

// ---------------------------------------------------------------- Label, Frame, Panel, Image

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(caption, parent)
{
    setObjectName(name);
}

Label* PlaceLabel(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width, int height)
{
    auto* l = new Label(parent, name, caption);
    l->setGeometry(x, y, width, height);
    return l;
}

TextBox* PlaceBox(QWidget* parent, const QString& name, int x, int y, int width, int height, int maxLength)
{
    auto* t = new TextBox(parent, name);
    t->setGeometry(x, y, width, height);
    // A maxLength of 0 or less leaves the box's default limit of 32767.
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    return t;
}

void Label::setForeColor(const QColor& c)
{
    // The colour of an enabled label; a disabled one keeps the desktop's
    // grey, as any disabled control does.
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, c);
    p.setColor(QPalette::Inactive, QPalette::WindowText, c);
    setPalette(p);
}

QColor Label::ForeColor() const
{
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void Label::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // A disabled label answers no click.
    if (isEnabled())
        fire(this, "Click", Click);
}

void Label::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    fire(this, "MouseMove", MouseMove);
}

Frame::Frame(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent)
{
    setObjectName(name);
}

Panel::Panel(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    // Without auto-fill the Window colour given by setFillColor would not be painted.
    setAutoFillBackground(true);
}

void Panel::setFillColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

QColor Panel::FillColor() const
{
    return palette().color(QPalette::Window);
}

void Panel::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    fire(this, "Click", Click);
}

void Panel::enterEvent(QEnterEvent* e)
{
    QFrame::enterEvent(e);
    fire(this, "MouseMove", MouseMove);
}

Image::Image(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
}

bool Image::LoadPicture(const QString& path)
{
    QPixmap p;
    // An empty path is not tried; a failed load also clears any picture shown before.
    if (!path.isEmpty() && p.load(path)) {
        setPixmap(p);
        return true;
    }
    clear();
    return false;
}

void Image::setPicture(const QPixmap& p)
{
    setPixmap(p);
}

void Image::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (isEnabled())
        fire(this, "Click", Click);
}

void Image::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    if (isEnabled())
        fire(this, "MouseMove", MouseMove);
}

void Image::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    // The hand a hover gave it goes with the right to click.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        unsetCursor();
}

// ---------------------------------------------------------------- WanButton

WanButton::WanButton(QWidget* parent, const QString& name, const QString& caption) : InputControl(caption, parent)
{
    setObjectName(name);
    // Neither auto-default nor default, so Enter in another field of the window does not press
    // this button.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { fire(this, "Click", Click); });
}

void WanButton::controlKey(QKeyEvent* e)
{
    // Escape is swallowed here as well, and every other key goes to QPushButton.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on a focused button presses it.
        if (isEnabled())
            click();
    } else if (e->key() != Qt::Key_Escape) {
        QPushButton::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- DateTimePick

DateTimePick::DateTimePick(QWidget* parent, const QString& name) : InputControl(parent)
{
    setObjectName(name);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setDate(QDate::currentDate());
    // The first date counts as reported, so Change runs only for a later, different date.
    m_reported = date();
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d == m_reported)
            return;
        m_reported = d;
        fire(this, "Change", Change);
    });
}

void DateTimePick::setValue(const QDate& d)
{
    if (d == date())
        return;
    setDate(d);
    // Called only after setDate, and so after any Change it triggered.
    rethrowPending();
}

void DateTimePick::controlKey(QKeyEvent* e)
{
    if (isWindowKey(e))
        return;
    // A digit typed with the caret inside a whole section (where a click or
    // an arrow key leaves it) would make that section too long, and Qt
    // drops it. Typed there, the digit starts the section afresh, as it
    // does with the section selected; a section being typed goes on.
    const bool digit = e->text().size() == 1 && e->text().at(0).isDigit();
    if (digit && !lineEdit()->hasSelectedText()) {
        // "dd/MM/yyyy" split on runs of other characters gives "dd", "MM" and "yyyy", widths 2, 2
        // and 4.
        const QStringList widths = displayFormat().split(QRegularExpression(QStringLiteral("[^dMy]+")));
        const int index = currentSectionIndex();
        // A day section reading "15" has 2 ≥ 2 characters, so it is selected and the digit
        // replaces it; a day typed only as far as "1" takes the next digit.
        if (index >= 0 && index < widths.size() && sectionText(currentSection()).size() >= widths.at(index).size())
            setSelectedSection(currentSection());
    }
    QDateEdit::keyPressEvent(e);
}

// ---------------------------------------------------------------- Timer

Timer::Timer(QObject* parent, const QString& name, int intervalMs) : QObject(parent)
{
    setObjectName(name);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Without a Tick handler a timeout does nothing; otherwise m_reported goes with every call
        // to runTimerHandler.
        if (Tick)
            runTimerHandler(objectName(), m_reported, Tick);
    });
}

void Timer::setEnabled(bool on)
{
    // Enabling a running timer does not restart it, so its next tick keeps its time.
    if (on && !m_timer.isActive())
        m_timer.start();
    else if (!on)
        m_timer.stop();
}

} // namespace platform
