// Filling of the recent-files drop-down from a recent-file list.
#include "ui/controls/recent_files_combo.h"

#include <QComboBox>

#include "files/recent_file_list.h"
#include "ui/controls/keyboard_list.h"

void RecentFilesComboFill(const std::string& listName, QComboBox& combo, const std::vector<QIcon>& kindImages,
                          const std::string& kinds, const std::string& suffix, const QWidget& parent, QWidget* second,
                          const QRect& rect) {
  combo.clear();
  for (const RecentFileComboItem& item : RecentFilesComboItems(listName, kinds, suffix)) {
    const bool hasImage = item.image >= 0 && static_cast<size_t>(item.image) < kindImages.size();
    combo.addItem(hasImage ? kindImages[static_cast<size_t>(item.image)] : QIcon(), QString::fromStdString(item.text),
                  item.data);
  }
  ComboBoxDropWidthFit(combo, parent);
  combo.show();
  combo.showPopup();
  combo.setFocus();
  if (second != nullptr) {
    second->resize(rect.width(), combo.height());
    second->raise();
  }
}
