#pragma once

#include <QWidget>
#include <functional>

// Holds the place of a page in a tab or a stack and builds the page only when
// it is first shown or first asked for: a page the user never opens costs the
// program no more than this empty holder. The page fills the holder edge to
// edge and takes part in the focus chain as if it stood in the holder's place.
class LazyPage : public QWidget
{
    Q_OBJECT

public:
    using Maker = std::function<QWidget *()>;

    explicit LazyPage(Maker make, QWidget *parent = nullptr);

    // The page, built now if it was not yet.
    QWidget *page();
    template<typename Page> Page *page() { return qobject_cast<Page *>(page()); }
    // The page if it was built; null before.
    QWidget *builtPage() const { return m_page; }
    template<typename Page> Page *builtPage() const { return qobject_cast<Page *>(m_page); }

signals:
    // Sent once, right after the page is built and put into the holder.
    void built(QWidget *page);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Maker m_make;
    QWidget *m_page = nullptr;
};
