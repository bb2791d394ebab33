/*
 * Turns a combo box of presets, a spin box and a table of screws into one screw layout. Apart from
 * lastUsed_ the choice lives only in these widgets, and layout() works it out afresh at each call.
 * A user's edit reaches changed(), in part by way of choose() or fillItems(), which rewords the
 * fault and emits layoutChanged. Code that moves the widgets itself raises filling_ first, so that
 * the connected slots stay quiet.
 */
#include "ui/guide/layout_chooser.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QRegularExpression>

#include "ui/guide/guide_texts.h"

namespace zk::ui::guide {

using zk::guide::CylinderSet;
using zk::guide::Preset;
using zk::guide::ScrewLayout;

namespace {
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}

// "1+2", "1 2", "1,2": the cylinders 1..4; none for anything else.
std::optional<CylinderSet> cylindersFrom(const QString& text) {
    // Blank text yields an empty set, not nullopt. Runs of separators count as one: "1, 3" gives 1
    // and 3, while "1-2" stays one part and fails in toInt.
    CylinderSet set;
    for (const QString& part : text.split(QRegularExpression("[+,; ]+"), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = part.toInt(&ok);
        if (!ok || c < 1 || c > zk::guide::kCylinders) return std::nullopt;
        set.add(c);
    }
    return set;
}
}  // namespace

LayoutChooser::LayoutChooser(bool offerNone, QWidget* parent)
    : QWidget(parent), offerNone_(offerNone) {
    setObjectName("LayoutChooser");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    caption_ = new QLabel(this);
    caption_->setObjectName("GuideLayoutCaption");
    caption_->setTextFormat(Qt::PlainText);
    preset_ = new QComboBox(this);
    preset_->setObjectName("GuidePreset");
    preset_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    referenceCaption_ = new QLabel(this);
    referenceCaption_->setObjectName("GuideReferenceCaption");
    referenceCaption_->setTextFormat(Qt::PlainText);
    reference_ = new QSpinBox(this);
    reference_->setObjectName("GuideReference");
    reference_->setRange(1, 3);
    table_ = new QTableWidget(zk::guide::kMaxScrews, 3, this);
    table_->setObjectName("GuideScrews");
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setMinimumHeight(110);
    fault_ = new QLabel(this);
    fault_->setObjectName("GuideLayoutFault");
    fault_->setTextFormat(Qt::PlainText);
    fault_->setWordWrap(true);
    fault_->setStyleSheet("color: #c00000;");
    grid->addWidget(caption_, 0, 0);
    grid->addWidget(preset_, 0, 1, 1, 3);
    grid->addWidget(referenceCaption_, 1, 0);
    grid->addWidget(reference_, 1, 1);
    grid->addWidget(table_, 2, 0, 1, 4);
    grid->addWidget(fault_, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);  // room to spare stays below, the choice at the top
    grid->setColumnStretch(3, 1);
    // Filled and chosen ahead of the connects below, so building the widget emits no
    // layoutChanged.
    fillItems();
    choose(offerNone_ ? None : Linked);
    connect(preset_, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_) return;
        choose(choice());
        changed();
    });
    connect(reference_, &QSpinBox::valueChanged, this, [this] {
        if (filling_) return;
        fillItems();
        changed();
    });
    connect(table_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) changed();
    });
}

LayoutChooser::Choice LayoutChooser::choice() const {
    // The choice travels as item data because an entry's row shifts with the optional ones.
    return Choice(preset_->currentData().toInt());
}

// Rebuilds the entries and restores the selection. It ends by clearing filling_, not by restoring
// it, so a caller that still needs quiet slots has to raise the flag again.
void LayoutChooser::fillItems() {
    filling_ = true;
    const Choice current = preset_->count() ? choice() : (offerNone_ ? None : Linked);
    preset_->clear();
    // Worded once shown: the language files never see these texts, formed from msgGuide...
    auto add = [this](const char* key, Choice c, int cylinders = 0) {
        // Until then the items stay blank: an empty text has no place for the numbers.
        QString text;
        // The second number is capped to the first: with the spin box at 4, the entry for three
        // cylinders shows 3.
        if (worded_) {
            text = guideText(this, key);
            if (cylinders > 0)
                text = text.arg(cylinders).arg(std::min(reference_->value(), cylinders));
        }
        preset_->addItem(text, int(c));
    };
    if (offerNone_) add("msgGuidePresetNone", None);
    add("msgGuidePresetTwo", Two);
    add("msgGuidePresetBypass", Bypass3, 3);
    add("msgGuidePresetBypass", Bypass4, 4);
    add("msgGuidePresetLinked", Linked);
    add("msgGuidePresetCustom", Custom);
    if (lastUsed_) add("msgGuideLastUsed", LastUsed);
    const int at = preset_->findData(int(current));
    preset_->setCurrentIndex(at >= 0 ? at : 0);
    filling_ = false;
}

// Fits the other widgets to the choice without emitting layoutChanged. The index is set first
// because fillItems() and layout() read the choice back from the combo box.
void LayoutChooser::choose(Choice which) {
    filling_ = true;
    const int at = preset_->findData(int(which));
    preset_->setCurrentIndex(at >= 0 ? at : 0);
    // Lowering the maximum to 3 makes the spin box cut a 4 down to 3; filling_ keeps its slot from
    // answering.
    reference_->setMaximum(which == Bypass3 ? 3 : 4);
    const bool bypass = which == Bypass3 || which == Bypass4;
    reference_->setVisible(bypass);
    referenceCaption_->setVisible(bypass);
    filling_ = false;
    fillItems();
    const bool custom = which == Custom;
    table_->setVisible(custom);
    // Custom leaves the cells alone. Presets fill the table even while it is hidden, so a switch
    // to Custom starts from the screws last shown.
    if (custom) {
        table_->setEnabled(true);
    } else if (const auto shown = layout()) {
        showTable(*shown);
    }
}

// Rows past the last screw hold no items, so readers must expect null from item().
void LayoutChooser::showTable(const ScrewLayout& layout) {
    filling_ = true;
    table_->clearContents();
    for (int row = 0; row < int(layout.screws.size()) && row < table_->rowCount(); ++row) {
        const auto& s = layout.screws[std::size_t(row)];
        table_->setItem(row, 0, cell(QString::fromStdString(s.name)));
        table_->setItem(row, 1, cell(cylindersText(s.side)));
        table_->setItem(row, 2, cell(cylindersText(s.against)));
    }
    filling_ = false;
}

// Recognises a preset by comparing with freshly built ones; what equals none of them is Custom.
// Both paths end in changed(), so a slot on layoutChanged must not call this unconditionally.
void LayoutChooser::setLayout(const std::optional<ScrewLayout>& layout) {
    if (!layout) {
        choose(offerNone_ ? None : Linked);
        changed();
        return;
    }
    Choice which = Custom;
    if (*layout == zk::guide::twoCylinderLayout()) which = Two;
    if (*layout == zk::guide::linkedFourLayout()) which = Linked;
    for (int k = 1; k <= 4; ++k) {
        filling_ = true;
        if (*layout == zk::guide::bypassLayout(3, k)) {
            reference_->setMaximum(3);
            reference_->setValue(k);
            which = Bypass3;
        } else if (*layout == zk::guide::bypassLayout(4, k)) {
            // The limit comes before the value: with the maximum still at 3, setValue(4) would end
            // up as 3.
            reference_->setMaximum(4);
            reference_->setValue(k);
            which = Bypass4;
        }
        filling_ = false;
    }
    // Needed here because choose(Custom) does not fill the table.
    if (which == Custom) showTable(*layout);
    choose(which);
    changed();
}

void LayoutChooser::setLastUsed(const std::optional<ScrewLayout>& layout) {
    lastUsed_ = layout;
    // The entry has to exist before choose() can find it.
    fillItems();
    if (lastUsed_) {
        choose(LastUsed);
        changed();
    }
}

// Reads each row's cylinders first, then has checkLayout() judge the whole. The fault is written
// only on failure, so callers pass a pointer to an empty string.
std::optional<ScrewLayout> LayoutChooser::tableLayout(QString* fault) const {
    ScrewLayout layout;
    layout.preset = Preset::Custom;
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto text = [&](int column) {
            const QTableWidgetItem* item = table_->item(row, column);
            return item ? item->text().trimmed() : QString();
        };
        if (text(0).isEmpty() && text(1).isEmpty() && text(2).isEmpty()) continue;
        const auto side = cylindersFrom(text(1));
        const auto against = cylindersFrom(text(2));
        // The number told counts screws, not rows: with the first row filled, the second blank and
        // the third wrong, it is 2.
        if (!side || !against) {
            *fault = guideText(this, "msgGuideFaultCylinder").arg(layout.screws.size() + 1);
            return std::nullopt;
        }
        layout.screws.push_back({text(0).toStdString(), *side, *against});
    }
    if (const auto check = zk::guide::checkLayout(layout); !check) {
        *fault = layoutFaultText(this, check);
        return std::nullopt;
    }
    return layout;
}

std::optional<ScrewLayout> LayoutChooser::layout() const {
    const int k = reference_->value();
    switch (choice()) {
        case None:
            return std::nullopt;
        case Two:
            return zk::guide::twoCylinderLayout();
        case Bypass3:
            return zk::guide::bypassLayout(3, std::min(k, 3));
        case Bypass4:
            return zk::guide::bypassLayout(4, k);
        case Linked:
            return zk::guide::linkedFourLayout();
        case LastUsed:
            return lastUsed_;
        case Custom: {
            QString fault;
            return tableLayout(&fault);
        }
    }
    return std::nullopt;
}

// Call it after setLayout() or setLastUsed(), as changed() there rewrites the label.
void LayoutChooser::showFault(const QString& text) {
    fault_->setText(text);
    fault_->setVisible(!text.isEmpty());
}

// The label is set before the signal goes out, so a slot that asks fault() gets the text for the
// new choice.
void LayoutChooser::changed() {
    QString fault;
    if (choice() == Custom) tableLayout(&fault);
    fault_->setText(fault);
    fault_->setVisible(!fault.isEmpty());
    emit layoutChanged();
}

void LayoutChooser::retranslate() {
    caption_->setText(guideText(this, "msgGuideLayout"));
    referenceCaption_->setText(guideText(this, "msgGuideReference"));
    table_->setHorizontalHeaderLabels({guideText(this, "msgGuideScrewName"),
                                       guideText(this, "msgGuideCylinders"),
                                       guideText(this, "msgGuideAgainst")});
    fillItems();
    // The fault is kept only as finished text, so the table is checked again to word it anew.
    if (!fault_->text().isEmpty()) changed();
}

void LayoutChooser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && worded_) retranslate();
}

void LayoutChooser::showEvent(QShowEvent* event) {
    if (!worded_) {
        // Set before retranslate(), because fillItems() leaves the texts blank while it is false.
        worded_ = true;
        retranslate();
    }
    QWidget::showEvent(event);
}

}  // namespace zk::ui::guide
