/*
 * Builds the prompt pages from one table: promptPageLayout() finds the row for a page, and the
 * constructor turns it into pictures, memo and button. A click only sends the row's command and
 * leaves the page as it is.
 */
#include "ui/diagnosis/prompt_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

#include "ui/kit/illustration.h"
#include "ui/kit/page_kit.h"

namespace zk::ui {

namespace {
constexpr const char* kIgnition = "Zündung jetzt einschalten...";
// The widget names here are the ones the rest of the program uses for these fields and buttons, so
// they must stay unique across the rows.
constexpr std::array<PromptPageLayout, 5> kLayouts{{
    {zk::Page::motroniclesen, "Memo1", "Motor jetzt starten...", "JvXPButton2",
     "weiter zum Fehlercode auslesen", "M20", true},
    {zk::Page::Motronic_reset_1, "Memo2", kIgnition, "JvXPButton11",
     "weiter zum Motronic Fehlercode löschen", "M30", false},
    {zk::Page::abslesen, "Memo8", kIgnition, "JvXPButton15", "weiter zum Fehlercode auslesen",
     "M400", false},
    {zk::Page::absclear, "Memo11", kIgnition, "JvXPButton18",
     "weiter zum ABS Fehlercode zurücksetzen", "M500", false},
    {zk::Page::drosselklappenpoti1, "Memo10", kIgnition, "JvXPButton17",
     "weiter zum Einstellvorgang", "M600", false},
}};
}  // namespace

// The result points into a table that lives as long as the program, so callers may keep it.
const PromptPageLayout* promptPageLayout(zk::Page page) {
    for (const auto& layout : kLayouts)
        if (layout.page == page) return &layout;
    return nullptr;
}

PromptPage::PromptPage(const PromptPageLayout& layout, WindowServices& services, QWidget* parent)
    : PageFrame(layout.page, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 16);
    v->setSpacing(12);
    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(24);
    const QString base = objectName();
    // Only the Motronic read has this set, so it alone shows two pictures side by side.
    if (layout.withEngine)
        pictures->addWidget(new Illustration(Illustration::Kind::Engine, base + "_engine", body()));
    // The ABS pages show the wheel with its speed sensor, the others the ignition key.
    if (layout.page == zk::Page::abslesen || layout.page == zk::Page::absclear)
        pictures->addWidget(new Illustration(Illustration::Kind::AbsWheel, base + "_abs", body()));
    else
        pictures->addWidget(
            new Illustration(Illustration::Kind::IgnitionKey, base + "_ignition", body()));
    v->addLayout(pictures, 1);

    prompt_ = makeMemo(layout.memoName, QString::fromUtf8(layout.memoText), true, body());
    QFont f = prompt_->font();
    f.setPixelSize(18);
    f.setBold(true);
    prompt_->setFont(f);
    prompt_->setFixedHeight(116);  // four lines of the longest prompt without a scroll bar
    prompt_->setMinimumWidth(300);
    prompt_->setMaximumWidth(520);
    prompt_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // Four of six stretch parts: in a row 600 pixels wide the memo gets about 400. The limits set
    // above keep it between 300 and 520.
    centred->addWidget(prompt_, 4);
    centred->addStretch(1);
    v->addLayout(centred);

    button_ = makeButton(layout.buttonName, QString::fromUtf8(layout.buttonText), body());
    button_->setMinimumSize(300, 36);
    v->addWidget(button_, 0, Qt::AlignHCenter);
    // The lambda outlives this constructor, so it takes its own copy of the command rather than a
    // reference into layout. The services are held by reference and must outlive the page.
    const std::string command = layout.command;
    connect(button_, &QPushButton::clicked, this,
            [&services, command] { services.sendCommand(command); });
}

}  // namespace zk::ui
