/*
 * Lets tests written against TWindowDriver and TOptionsDriver work the Qt main window and its
 * options dialog. Ids are turned into layout names, by which the widgets are found and then
 * clicked, typed into or read. The main window is made by Open or RunCommandLine, and one of them
 * has to run before calls that touch its widgets. The options dialog is reached through a callback
 * on the scripted dialogs, which wraps it in a driver for just as long as the test's script runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "UserInput.h"
#include "ScriptedQtDialogs.h"
#include "ui/common/ProgramStart.h"
#include "ui/qt/M3ucode.h"
#include "ui/qt/M3uopts.h"
#include "ui/qt/Strings.h"
#include "ui_behaviour/WindowDriver.h"

namespace {

// Serves both windows, as the id's type picks the layout table. The returned string lives to the
// end of the caller's full expression, long enough for the c_str() passed on.
template <typename TId>
std::string NameOf(TId id) {
  return std::string(PlaceOf(id).Name);
}

// The options dialog while it is shown, through its widgets.
class TQtOptionsDriver : public TOptionsDriver {
public:
  // Keeps a reference only, so the driver must not outlive the dialog.
  explicit TQtOptionsDriver(QDialog& dialog) : Dialog(dialog) {}

  void Toggle(TOptionsId box) override { Click(Dialog, NameOf(box).c_str()); }
  bool Checked(TOptionsId box) const override { return Widget<QCheckBox>(box).isChecked(); }
  // The leading :: reaches the free helper; a plain Type would find this member, which hides it.
  void Type(TOptionsId edit, const std::string& text) override {
    ::Type(Dialog, NameOf(edit).c_str(), ToQt(text));
  }
  std::string Text(TOptionsId edit) const override { return ToStd(Widget<QLineEdit>(edit).text()); }
  // Sets the index without opening the list: Qt then emits currentIndexChanged if it differs, but
  // not activated.
  void Choose(TOptionsId list, int index) override { Widget<QComboBox>(list).setCurrentIndex(index); }
  int Index(TOptionsId list) const override { return Widget<QComboBox>(list).currentIndex(); }
  // Qt counts a control as hidden when a parent is hidden, so hiding a panel hides what it holds;
  // Enabled follows parents in the same way.
  bool Visible(TOptionsId control) const override { return Widget<QWidget>(control).isVisible(); }
  bool Enabled(TOptionsId control) const override { return Widget<QWidget>(control).isEnabled(); }
  bool Focused(TOptionsId control) const override {
    return Dialog.focusWidget() == &Widget<QWidget>(control);
  }
  void Press(TOptionsId button) override { Click(Dialog, NameOf(button).c_str()); }
  void CloseBox() override { Dialog.close(); }
  // The Tab reason matters for line edits, which select their whole text when focus arrives that
  // way.
  void Focus(TOptionsId control) override { Widget<QWidget>(control).setFocus(Qt::TabFocusReason); }

private:
  template <typename TControl>
  TControl& Widget(TOptionsId id) const {
    return Control<TControl>(Dialog, NameOf(id).c_str());
  }

  QDialog& Dialog;
};

// The Qt main window, driven with Qt's test events.
class TQtWindowDriver : public TWindowDriver {
public:
  TQtWindowDriver() {
    // A dialog the script leaves open is taken as closed with its close box.
    dialogs.DialogScript = [this](QDialog& dialog) {
      // Calling an empty std::function would throw. A dialog met without a script is left alone
      // and not counted.
      if (!Script)
        return;
      TQtOptionsDriver driver(dialog);
      Script(driver);
      ++ScriptRuns;
    };
  }

  void Open(const std::string& settingsPath) override {
    // The old window is destroyed first; by assignment alone, the new one would be built while the
    // old still lived.
    form.reset();
    form = std::make_unique<TForm1>(dialogs, settingsPath);
    Show();
  }
  std::optional<int> RunCommandLine(const std::string& settingsPath,
                                    const std::vector<std::string>& arguments) override {
    form.reset();
    form = std::make_unique<TForm1>(dialogs, settingsPath);
    const std::optional<int> ending = ::RunCommandLine(form->Steps(), arguments);
    // A status means the command line has ended the run, so the window is shown only when there is
    // none.
    if (!ending)
      Show();
    return ending;
  }
  void Close() override { form->close(); }
  bool IsOpen() const override { return form && form->isVisible(); }

  void Type(TMainId field, const std::string& text) override {
    ::Type(*form, NameOf(field).c_str(), ToQt(text));
  }
  std::string Text(TMainId field) const override { return ToStd(Widget<QLineEdit>(field).text()); }
  void Press(TMainId button) override {
    // Focus moves before the click, so the click's handler already finds an enabled button
    // focused.
    Widget<QPushButton>(button).setFocus();
    Click(*form, NameOf(button).c_str());
  }
  bool Focused(TMainId control) const override {
    return form->focusWidget() == &Widget<QWidget>(control);
  }
  bool Enabled(TMainId control) const override { return Widget<QWidget>(control).isEnabled(); }

  void ScriptBrowse(std::optional<std::string> choice) override {
    dialogs.FileChoice.reset();
    if (choice)
      dialogs.FileChoice = ToQt(*choice);
  }
  std::vector<std::string> BrowseFolders() const override {
    std::vector<std::string> folders;
    for (const QString& folder : dialogs.FileDialogFolders)
      folders.push_back(ToStd(folder));
    return folders;
  }
  // Onto the source field, which leaves drops to the window.
  bool Drop(const std::vector<std::string>& paths) override {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
      urls.push_back(FileUrl(path));
    // With no paths the data carries no URL list at all, which is a drag of something other than
    // files.
    if (!urls.isEmpty())
      data.setUrls(urls);
    return DragAndDrop(Widget<QWidget>(TMainId::SourceEdit), data,
                       Qt::CopyAction | Qt::MoveAction);
  }

  std::vector<std::string> MemoLines() const override {
    const QString text = Widget<QPlainTextEdit>(TMainId::Memo1).toPlainText();
    std::vector<std::string> lines;
    // Splitting an empty text gives one empty string, so an empty area would otherwise count as
    // one blank line.
    if (!text.isEmpty())
      for (const QString& line : text.split('\n'))
        lines.push_back(ToStd(line));
    return lines;
  }
  TMemoCapacity Capacity() const override { return OutputAreaCapacity; }
  // True only when the whole area lies inside the window; one pixel over the edge is out of view.
  bool MemoInView() const override {
    return form->rect().contains(Widget<QPlainTextEdit>(TMainId::Memo1).geometry());
  }
  int OuterHeight() const override { return form->frameGeometry().height(); }
  int ClientHeight() const override { return form->height(); }

  bool OpenPageEnabled() override {
    QMenu* menu = OpenMemoMenu();
    QAction* item = menu ? OpenPageItem(*menu) : nullptr;
    const bool enabled = item && item->isEnabled();
    // Closed again so that it is not still the active popup when the next menu is looked for.
    if (menu) menu->close();
    return enabled;
  }
  void OpenPage() override {
    QMenu* menu = OpenMemoMenu();
    QAction* item = menu ? OpenPageItem(*menu) : nullptr;
    if (item) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // Clicking a disabled entry triggers nothing and can leave the menu up, so it is closed here.
    if (menu && menu->isVisible()) menu->close();
  }
  // The files of the file URLs, by the bytes of their names.
  std::vector<std::string> Opened() const override {
    std::vector<std::string> files;
    for (const QUrl& url : dialogs.OpenedUrls) {
      EXPECT_EQ(url.scheme(), "file");
      // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and decoding gives back
      // the raw bytes: %FF becomes the byte FF, even though that is not valid UTF-8.
      files.push_back(
          QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    return files;
  }

  void ScriptBrowser(bool takes) override { dialogs.UrlsOpen = takes; }

  TBoxScript& Boxes() override { return dialogs; }
  void ScriptOptions(TOptionsScript user) override { Script = std::move(user); }
  int OptionsScriptRuns() const override { return ScriptRuns; }
  bool ExecuteOptions() override { return form->Options().Execute(); }

private:
  void Show() {
    form->show();
    form->activateWindow();
    // Focus is set once the window is active, so each test starts from the source field.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Widget<QLineEdit>(TMainId::SourceEdit).setFocus();
  }

  template <typename TControl>
  TControl& Widget(TMainId id) const {
    return Control<TControl>(*form, NameOf(id).c_str());
  }

  // The output area's context menu, as a right click in its middle opens
  // it; a failure and null when none opens.
  QMenu* OpenMemoMenu() const {
    // A scroll area receives its mouse and context menu events on the viewport, so the event goes
    // there.
    QWidget* area = Widget<QPlainTextEdit>(TMainId::Memo1).viewport();
    const QPoint middle = area->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, middle, area->mapToGlobal(middle));
    // sendEvent returns after the event is handled, so the menu must be opened without blocking
    // for the next line to find it.
    QApplication::sendEvent(area, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) ADD_FAILURE() << "the output area opened no context menu";
    return menu;
  }
  // Its last entry; a failure and null when that is not Open Page in Browser.
  static QAction* OpenPageItem(QMenu& menu) {
    const QList<QAction*> items = menu.actions();
    // The entry is known by its object name, not its visible text. The empty check comes first
    // because back() needs an element.
    if (items.isEmpty() || items.back()->objectName() != "OpenPageItem") {
      ADD_FAILURE() << "the context menu does not end with Open Page in Browser";
      return nullptr;
    }
    return items.back();
  }

  // Declared before the form, so it is destroyed after the window that was given it.
  TScriptedQtDialogs dialogs;
  std::unique_ptr<TForm1> form;
  TOptionsScript Script;
  int ScriptRuns = 0;
};

}  // namespace

std::unique_ptr<TWindowDriver> MakeWindowDriver() {
  return std::make_unique<TQtWindowDriver>();
}
