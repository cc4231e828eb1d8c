/*
 * Drives a QListWidget by row number and std::string text; without a list, changes do nothing and
 * queries return 0, -1, false or an empty string. Rows out of range are ignored, except by
 * insert(), which appends.
 */
#include "app/ui/qtlist.h"

#include "platform/qt/qtplatform.h"

namespace tarven::app {

void QtListControl::clear() {
    if (list_) list_->clear();
}

void QtListControl::append(const std::string& name) {
    if (list_) list_->addItem(platform::toQString(name));
}

void QtListControl::select(int index) {
    if (list_ && index >= 0 && index < list_->count()) list_->setCurrentRow(index);
}

int QtListControl::count() const { return list_ ? list_->count() : 0; }

std::string QtListControl::item(int index) const {
    if (!list_ || index < 0 || index >= list_->count()) return {};
    return platform::fromQString(list_->item(index)->text());
}

void QtListControl::setItem(int index, const std::string& text) {
    if (list_ && index >= 0 && index < list_->count()) list_->item(index)->setText(platform::toQString(text));
}

void QtListControl::insert(int index, const std::string& text) {
    if (!list_) return;
    list_->insertItem(index >= 0 && index < list_->count() ? index : list_->count(), platform::toQString(text));
}

void QtListControl::remove(int index) {
    // takeItem() hands the item over to the caller, so it must be deleted here.
    if (list_ && index >= 0 && index < list_->count()) delete list_->takeItem(index);
}

int QtListControl::selectedIndex() const {
    if (!list_) return -1;
    const auto selected = list_->selectedItems();
    // This reports the selected row, not the current one, so it is -1 while nothing is selected.
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void QtListControl::setVisible(bool shown) {
    if (!list_) return;
    list_->setVisible(shown);
    if (shown) list_->raise();
}

// isHidden() looks at the list's own flag, so a list inside a window not yet shown can still count
// as visible.
bool QtListControl::visible() const { return list_ && !list_->isHidden(); }

} // namespace tarven::app
