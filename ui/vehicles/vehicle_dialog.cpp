/*
 * Builds the modal vehicle data form at fixed positions and converts between its widgets and a
 * vehicle record. A caller empties the fields or fills them from a record, runs showModal(), and
 * reads record() if the result is 1. Fields and captions are found again by object name, so these
 * names tie the building code to the code that reads and writes them. Closing goes through
 * saveClicked() or cancelClicked(), which set result_ before they end the dialog.
 */
#include "ui/vehicles/vehicle_dialog.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/vehicles/message_box_prompts.h"
#include "ui/vehicles/vehicle_pictures.h"

namespace zk::ui {

namespace {
// The groups are 400 wide with 8 pixels on either side, which makes 416. The last group ends at
// 500 + 194 = 694, leaving 7 pixels below it.
constexpr int kWidth = 416;
constexpr int kHeight = 701;
constexpr int kLeft = 8;
constexpr int kGroupWidth = 400;

// The object name is set here so that style sheets and findChild() can address the group.
QGroupBox* group(QWidget* parent, const char* name, const QString& title, QRect where) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    g->setGeometry(where);
    return g;
}
}  // namespace

// CustomizeWindowHint with just the title hint gives a title bar without a close button, so the
// user leaves through the two buttons or Escape.
TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Form2");
    setWindowTitle("Fahrzeug Daten");
    setFixedSize(kWidth, kHeight);
    setModal(true);
    setStyleSheet(
        "#Form2 { background: #c0c0c0; }"
        "QGroupBox { font-weight: bold; color: maroon; border: 1px solid #808080;"
        "  margin-top: 8px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
        "QLabel[fieldCaption=\"true\"] { color: blue; font-weight: normal; }"
        "QLineEdit, QPlainTextEdit { font-size: 13px; font-weight: normal; color: black;"
        "  background: white; border: 1px solid #808080; }"
        "QRadioButton { font-weight: normal; color: black; }"
        "#JvXPButton1, #JvXPButton85 { font-family: Arial; font-weight: bold; }"
        "#Label8 { background: yellow; }");
    buildKindGroup();
    buildVehicleGroup();
    buildOwnerGroup();
    buildNoteGroup();
    // A row for the engine's screw layout, which the window fills.
    auto* screws = group(this, "GroupBox5", "Schraubenanordnung", {kLeft, 500, kGroupWidth, 194});
    layoutRow_ = new QVBoxLayout(screws);
    layoutRow_->setContentsMargins(8, 18, 8, 6);

    auto* save = new QPushButton("Speichern", this);
    save->setObjectName("JvXPButton1");
    save->setGeometry(284, 14, 120, 34);
    // Without this, Enter in a line edit would press an auto-default button and could save or
    // cancel while the user is still typing.
    save->setAutoDefault(false);
    auto* cancel = new QPushButton("Abbruch", this);
    cancel->setObjectName("JvXPButton85");
    cancel->setGeometry(284, 56, 120, 34);
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TForm2::saveClicked);
    connect(cancel, &QPushButton::clicked, this, &TForm2::cancelClicked);

    // Never shown in the form: the hidden label holds the text that saveClicked() reports when the
    // model is missing.
    label8_ = new QLabel("Sie müssen zumindest das Modell angeben", this);
    label8_->setObjectName("Label8");
    label8_->setTextFormat(Qt::PlainText);
    label8_->hide();

    // Centres the form on the free area of the primary screen. An area of 1920 x 1040 at the
    // origin has its centre at (959, 519) and the form at (207, 350), so the form moves to (752,
    // 169).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Both radio buttons have the group as parent, which makes them exclude each other; checking one
// is enough to clear the other.
void TForm2::buildKindGroup() {
    auto* g = group(this, "GroupBox1", "Fahrzeugart", {kLeft, 4, 264, 118});
    bike_ = new QRadioButton("Bike", g);
    bike_->setObjectName("RadioButton1");
    bike_->setGeometry(16, 22, 110, 20);
    car_ = new QRadioButton("Car", g);
    car_->setObjectName("RadioButton2");
    car_->setGeometry(140, 22, 110, 20);
    bike_->setChecked(true);
    // The buttons must exist before this table, which copies their pointers to take the pictures'
    // accessible names from them.
    const struct {
        VehicleShape shape;
        int x;
        const char* name;
        QRadioButton* button;
    } pictures[] = {{VehicleShape::Motorcycle, 16, "Image1", bike_},
                    {VehicleShape::Car, 140, "Image2", car_}};
    for (const auto& p : pictures) {
        auto* label = new QLabel(g);
        label->setObjectName(p.name);
        label->setPixmap(drawVehicle(p.shape, {96, 48}, false));
        label->setGeometry(p.x, 50, 104, 56);
        label->setAccessibleName(p.button->text());
    }
}

QLineEdit* TForm2::addField(QWidget* g, const char* labelName, const QString& caption,
                            const char* editName, int row, int width) {
    // Rows are 27 pixels apart: row 3 starts at 24 + 81 = 105, and its 22 pixel field ends at 127,
    // inside the vehicle group's height of 134.
    const int y = 24 + row * 27;
    auto* label = new QLabel(caption, g);
    label->setObjectName(labelName);
    // The style sheet selects on this property to colour the captions blue.
    label->setProperty("fieldCaption", true);
    label->setGeometry(14, y + 2, 118, 20);  // room for "Year of manufacture"
    auto* edit = new QLineEdit(g);
    edit->setObjectName(editName);
    edit->setGeometry(136, y, width, 22);
    label->setBuddy(edit);
    return edit;
}

void TForm2::buildVehicleGroup() {
    auto* g = group(this, "GroupBox2", "Fahrzeug", {kLeft, 128, kGroupWidth, 134});
    addField(g, "Label1", "Modell", "Edit1", 0, 169);
    addField(g, "Label2", "VIN", "Edit2", 1, 169);
    addField(g, "Label3", "Baujahr", "Edit3", 2, 97);
    addField(g, "Label4", "Farbe", "Edit4", 3, 97);
}

void TForm2::buildOwnerGroup() {
    auto* g = group(this, "GroupBox3", "Eigentümer", {kLeft, 268, kGroupWidth, 80});
    // 26 pixels narrower than the original form: the caption column has room for the English
    // "Year of manufacture" and the field still ends inside its group.
    addField(g, "Label5", "Name", "Edit5", 0, 239);
    addField(g, "Label6", "Kennzeichen", "Edit6", 1, 105);
}

void TForm2::buildNoteGroup() {
    auto* g = group(this, "GroupBox4", "Notiz", {kLeft, 354, kGroupWidth, 140});
    memo_ = new QPlainTextEdit(g);
    memo_->setObjectName("Memo1");
    memo_->setGeometry(11, 24, 377, 105);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Reads the texts the widgets show at this moment, so a changed caption reaches the tree at its
// next rebuild. A label that is not found gives an empty caption.
VehicleCaptions TForm2::captions() const {
    auto text = [this](const char* name) {
        auto* l = findChild<QLabel*>(name);
        return l ? l->text() : QString();
    };
    VehicleCaptions c;
    c.bike = bike_->text();
    c.car = car_->text();
    c.model = text("Label1");
    c.vin = text("Label2");
    c.year = text("Label3");
    c.colour = text("Label4");
    c.owner = text("Label5");
    c.plate = text("Label6");
    return c;
}

namespace {
// The order is a contract: fill() and record() pair these names by index with model, VIN, year,
// colour, owner and plate.
constexpr const char* kEdits[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
}

void TForm2::clearFields() {
    // The lookup is not tested for null, here and in the methods below, so each name in kEdits
    // must match a field made by addField().
    for (const char* n : kEdits) findChild<QLineEdit*>(n)->clear();
    memo_->clear();
    bike_->setChecked(true);
}

void TForm2::fill(const zk::vehicles::VehicleRecord& r) {
    const QString values[] = {r.model, r.vin, r.year, r.colour, r.owner, r.plate};
    for (int i = 0; i < 6; ++i) findChild<QLineEdit*>(kEdits[i])->setText(values[i]);
    (r.editedAsCar() ? car_ : bike_)->setChecked(true);
    // trimmed() works on the joined text: it removes blank lines at both ends, and also spaces
    // before the first word and after the last. Blank lines in between stay.
    memo_->setPlainText(r.note.join(u'\n').trimmed());
}

zk::vehicles::VehicleRecord TForm2::record() const {
    auto field = [this](int i) { return findChild<QLineEdit*>(kEdits[i])->text().trimmed(); };
    zk::vehicles::VehicleRecord r;
    r.model = field(0);
    r.vin = field(1);
    r.year = field(2);
    r.colour = field(3);
    r.owner = field(4);
    r.plate = field(5);
    r.kind = zk::vehicles::kindLine(car_->isChecked());
    r.note = zk::vehicles::noteLines(memo_->toPlainText());
    return r;
}

// result_ starts at -1, so only a successful saveClicked() can make the call return 1. The return
// value of exec() is not used.
int TForm2::showModal() {
    result_ = -1;
    findChild<QLineEdit*>("Edit1")->setFocus();
    exec();
    return result_;
}

// A model of spaces alone counts as missing. The dialog then stays open with its entries kept;
// with quiet_ set, a signal carries the text in place of a message box that would block.
void TForm2::saveClicked() {
    if (findChild<QLineEdit*>("Edit1")->text().trimmed().isEmpty()) {
        if (quiet_)
            emit modelMissing(label8_->text());
        else
            showPlainMessage(this, label8_->text());
        return;
    }
    result_ = 1;
    done(1);
}

void TForm2::cancelClicked() {
    result_ = -1;
    done(-1);
}

// QDialog calls this on Escape. Passing it on to cancelClicked() makes Escape end with -1, the
// same as the cancel button.
void TForm2::reject() {
    cancelClicked();
}

}  // namespace zk::ui
