#pragma once

#include "gui/link/commloghost.h"
#include "gui/platform/dialogs.h"
#include "gui/mainwindow/mainwindow.h"
#include "core/startup/session.h"

#include <QComboBox>
#include <QStringList>
#include <QtTest>
#include <initializer_list>
#include <memory>

// QStringList from plain literals.
inline QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}

// A main window on a session without a line; message boxes are recorded
// instead of shown. The log host outlives the window, as in the program.
// A record in the unit's own form: every list and option has a match.
inline SetupRecord fullRecord()
{
    SetupRecord r;
    r.dirsense = QStringLiteral("NEG");
    r.Recirculations = QStringLiteral("4");
    r.Units = QStringLiteral("MM");
    r.QmxScale = QStringLiteral("1.0005");
    r.Gradient = QStringLiteral("9.1234");
    r.Offset = QStringLiteral("-12.5");
    r.modulus = QStringLiteral("3600");
    r.indexflag = QStringLiteral("ZERO");
    r.Places = QStringLiteral("3");
    r.SSIResolution = QStringLiteral(".005");
    r.SSIType = QStringLiteral("24B");
    r.RemoteZero = QStringLiteral("OFFSET");
    r.ZeroMode = QStringLiteral("4");
    r.AnalogType = QStringLiteral("VEL");
    r.AnalogRange = QStringLiteral("100");
    r.AnalogStart = QStringLiteral("2.5");
    r.AnalogRange2 = QStringLiteral("50");
    r.LimBoundAmount = QStringLiteral(".1");
    r.LimBoundNum = QStringLiteral("7");
    r.enableflag = QStringLiteral("DISPLAY");
    r.displaymode = QStringLiteral("GAP");
    r.gapnumber = QStringLiteral("3");
    r.refmag = QStringLiteral("2");
    r.dispmag = QStringLiteral("5");
    r.kerf = QStringLiteral("0.125");
    r.nummags = QStringLiteral("15");
    r.b21err = QStringLiteral("ON");
    for (int n = 1; n <= 5; ++n) {
        r.LimLo[n] = QStringLiteral("%1.25").arg(n);
        r.LimHi[n] = QStringLiteral("%1.75").arg(n * 10);
    }
    return r;
}

struct MainWindowFixture
{
    Session session;
    CommLogHost log;
    std::unique_ptr<MainWindow> child;
    QStringList messages; // "title|text" of every box

    explicit MainWindowFixture(quint16 qmxtype = 0, qint16 enable = 1)
    {
        session.connection.commport = 1;
        session.connection.baudrate = 9600;
        session.connection.nodeid = QStringLiteral("1");
        Dialogs::setHook([this](Dialogs::Kind, const QString &text, const QString &title) {
            messages << title + QLatin1Char('|') + text;
            return true;
        });
        child = std::make_unique<MainWindow>(session, log);
        child->document().setIdentity(identity(qmxtype, enable));
    }
    ~MainWindowFixture()
    {
        child.reset();
        Dialogs::setHook({});
    }

    template<class T>
    T *find(const QString &name) const
    {
        T *widget = child->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    template<class T>
    T *find(const char *name) const
    {
        return find<T>(QString::fromLatin1(name));
    }

    QString status() const;
    // A unit of this model and enable kind, without a caption.
    static UnitIdentity identity(quint16 qmxtype, qint16 enable)
    {
        UnitIdentity unit;
        unit.qmxtype = qmxtype;
        unit.enable = enable;
        return unit;
    }
    SetupDocument &document() const { return child->document(); }
    // The document holds `record` as read from the unit ("Data Current").
    void load(const SetupRecord &record) const { document().loadFromUnit(record, {}); }
    // What the editor's controls hold, saved into `base`.
    SetupRecord saved(const SetupRecord &base = SetupRecord()) const
    {
        SetupRecord record = base;
        child->savePages(record);
        return record;
    }
    // A user's choice of entry `index` in a list.
    static void choose(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

#include <QLabel>

inline QString MainWindowFixture::status() const
{
    return child->statusLabel()->text();
}
