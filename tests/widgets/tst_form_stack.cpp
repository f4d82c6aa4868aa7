#include "FormsFixture.h"

#include "app/MainWindow.h"
#include "widgets/FormStack.h"

#include <QDialog>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kavra;
using namespace kavra::app;

namespace {
// A form that closes itself as soon as it is shown, after an optional action.
class SelfClosingForm : public QDialog {
public:
    using QDialog::QDialog;
    std::function<void()> onShown;
    int result = QDialog::Accepted;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            if (onShown)
                onShown();
            done(result);
        });
    }
};
} // namespace

// Forms opened one over another on background levels.
class TestFormStack : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(forms.open()); }
    void sixthNestedFormGivesZero();
    void backgroundLevelDimsTheWindowBelow();

private:
    test::FormsFixture forms;
};

void TestFormStack::sixthNestedFormGivesZero() {
    QList<int> results;
    std::function<void(int)> nest = [&](int depth) {
        auto* form = new SelfClosingForm;
        form->onShown = [&, depth] {
            if (depth < 6)
                nest(depth + 1);
        };
        results << ExibeFormulario(form);
        delete form;
    };
    nest(1);
    // Innermost first: the sixth request found no free level.
    QCOMPARE(results, (QList<int>{0, 1, 1, 1, 1, 1}));
    QCOMPARE(backgroundLevelsInUse(), 0);
}

void TestFormStack::backgroundLevelDimsTheWindowBelow() {
    MainWindow window("ana");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint probe =
        window.workArea()->geometry().center() + window.centralWidget()->geometry().topLeft();
    const QColor plain = window.grab().toImage().pixelColor(probe);
    // What the two levels saw while their forms were up.
    QList<QColor> seen;
    QList<QWidget*> hosts;
    SelfClosingForm first(&window);
    first.onShown = [&] {
        auto* veil = window.findChild<QWidget*>("backgroundLevel");
        hosts << (veil ? veil->parentWidget() : nullptr);
        if (veil)
            QCOMPARE(veil->geometry(), window.rect());
        seen << window.grab().toImage().pixelColor(probe);
        SelfClosingForm second(&first);
        second.onShown = [&] {
            auto* inner = first.findChild<QWidget*>("backgroundLevel");
            hosts << (inner ? inner->parentWidget() : nullptr);
        };
        ExibeFormulario(&second);
    };
    QCOMPARE(ExibeFormulario(&first), int(QDialog::Accepted));
    // A translucent veil over the main window, a second one over the first form.
    QCOMPARE(hosts, (QList<QWidget*>{&window, &first}));
    QCOMPARE(seen.size(), 1);
    const QColor veil = backgroundLevelColour();
    const auto blend = [&](int under, int over) {
        return (over * veil.alpha() + under * (255 - veil.alpha())) / 255;
    };
    QVERIFY(qAbs(seen[0].red() - blend(plain.red(), veil.red())) <= 2);
    QVERIFY(qAbs(seen[0].blue() - blend(plain.blue(), veil.blue())) <= 2);
    QVERIFY(plain != seen[0]);
    // Gone with its form.
    QVERIFY(!window.findChild<QWidget*>("backgroundLevel"));
    QCOMPARE(backgroundLevelsInUse(), 0);
}

QTEST_MAIN(TestFormStack)
#include "tst_form_stack.moc"
