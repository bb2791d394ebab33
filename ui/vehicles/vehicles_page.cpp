/*
 * Builds the widgets of the vehicle page and hands them out; nothing is connected to an action
 * here. The constructor stacks the button row above two columns, the tree and the media lists. The
 * object names given here are the keys by which button() finds a button later, so renaming one
 * breaks its lookup.
 */
#include "ui/vehicles/vehicles_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/page_kit.h"
#include "ui/vehicles/vehicle_tree_widget.h"

namespace zk::ui {

VehiclesPage::VehiclesPage(QWidget* parent) : PageFrame(zk::Page::Fahrzeuge, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    v->addLayout(buildButtonRow());
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(makeLabel("treeHint", "Auswahl mit Doppelklick", body()));
    tree_ = new VehicleTreeWidget(body());
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Slightly wider than the 48 pixel icons; VehicleTreeWidget derives the place of its
    // connecting lines from this value.
    tree_->setIndentation(51);
    tree_->setIconSize(QSize(48, 24));
    // Lets the view measure one row for all, which holds because the style sheet below gives every
    // item the same height.
    tree_->setUniformRowHeights(true);
    tree_->setStyleSheet("QTreeView::item { height: 24px; }");
    left->addWidget(tree_, 1);
    // The stretch factors give the tree column three parts of the width and the media column one.
    columns->addLayout(left, 3);
    columns->addLayout(buildMediaColumn(), 1);
    v->addLayout(columns, 1);
    label104_ = makeHiddenLabel("Label104", "Bitte zuerst ein Fahrzeug auswählen", body());
    label52_ = makeHiddenLabel("Label52", "Fahrzeug wirklich löschen?", body());
}

QLayout* VehiclesPage::buildButtonRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(makeButton("JvXPButton85", "Neu", body()));
    row->addWidget(makeButton("JvXPButton86", "Ändern", body()));
    row->addWidget(makeButton("JvXPButton50", "Lösche", body()));
    addFeatureSlot(FeatureSlot::Report, row);  // "Bericht"
    row->addStretch(1);
    row->addWidget(makeButton("JvXPButton88", "Kein Fahrzeug", body()));
    row->addWidget(makeButton("JvXPButton87", "Auswahl OK", body()));
    return row;
}

QLayout* VehiclesPage::buildMediaColumn() {
    auto* col = new QVBoxLayout;
    auto addList = [&](const char* caption, const char* name) {
        // The suffix keeps the label's object name apart from the list's, as in "ListBox1_caption"
        // and "ListBox1".
        col->addWidget(makeLabel(QString(name) + "_caption", caption, body()));
        auto* list = new QListWidget(body());
        list->setObjectName(name);
        list->setMinimumWidth(120);
        col->addWidget(list, 1);
        return list;
    };
    pictures_ = addList("Bilder", "ListBox1");
    screens_ = addList("Screen", "ListBox3");
    videos_ = addList("Video", "ListBox2");
    return col;
}

QPushButton* VehiclesPage::button(const QString& objectName) const {
    // Gives null when no button below body() has this name.
    return body()->findChild<QPushButton*>(objectName);
}

}  // namespace zk::ui
