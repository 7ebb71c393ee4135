#pragma once

#include <QObject>

#include <string>
#include <vector>

/// A set of tabbed pages: which tabs are visible and which page is active.
class PageSet : public QObject {
    Q_OBJECT

public:
    struct Page {
        std::string name;
        std::string caption;
        bool tabVisible = true;
    };

    PageSet(std::vector<Page> pages, QObject* parent = nullptr);

    const std::vector<Page>& pages() const noexcept { return pages_; }
    int indexOf(std::string_view name) const;

    int activeIndex() const noexcept { return active_; }
    /// Makes a page active from the program.
    void setActiveIndex(int index);
    bool tabVisible(int index) const;
    void setTabVisible(int index, bool visible);

    /// The user switched to the page.
    void userSwitch(int index);

signals:
    void stateChanged();
    /// Only a switch made by the user raises this.
    void userSwitched();

private:
    std::vector<Page> pages_;
    int active_ = 0;
};
