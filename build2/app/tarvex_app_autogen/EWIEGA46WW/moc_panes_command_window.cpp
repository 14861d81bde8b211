/****************************************************************************
** Meta object code from reading C++ file 'panes_command_window.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/panes_command_window.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'panes_command_window.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Supplies the Qt meta-object data and hooks for three widgets, derived from QLineEdit,
// QPlainTextEdit and PaneShell. The first two add just a class name and a place in the inheritance
// chain, while CommandWindowShell also declares the parameterless signal drawingAidsToggled.
// Emitting that signal goes out through QMetaObject::activate. A call by index comes in through
// qt_metacall, which lets the base class take its ids first and then dispatches to
// qt_static_metacall. The tables are constant and shared by the instances of a class.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_CommandInputLine_t {
    uint offsetsAndSizes[2];
    char stringdata0[17];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CommandInputLine_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_CommandInputLine_t qt_meta_stringdata_CommandInputLine = {
    {
        QT_MOC_LITERAL(0, 16)   // "CommandInputLine"
    },
    "CommandInputLine"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Zero counts mean that no method or property rows follow, so the end marker comes straight after
// the 14 header values.
Q_CONSTINIT static const uint qt_meta_data_CommandInputLine[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

// Lookups that find nothing here continue in QLineEdit's meta-object. The base linked here has to
// be the same one that qt_metacast and qt_metacall forward to, or ids and casts would disagree
// with the chain.
Q_CONSTINIT const QMetaObject CommandInputLine::staticMetaObject = { {
    QMetaObject::SuperData::link<QLineEdit::staticMetaObject>(),
    qt_meta_stringdata_CommandInputLine.offsetsAndSizes,
    qt_meta_data_CommandInputLine,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CommandInputLine_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CommandInputLine, std::true_type>
    >,
    nullptr
} };

void CommandInputLine::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CommandInputLine::metaObject() const
{
    // An object that was given a dynamic meta-object at run time reports that one; otherwise the
    // static table is used.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CommandInputLine::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CommandInputLine.stringdata0))
        return static_cast<void*>(this);
    return QLineEdit::qt_metacast(_clname);
}

int CommandInputLine::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Ids that belong to the base classes are handled there; a leftover id is returned as it is,
    // since this class has none to claim.
    _id = QLineEdit::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_CommandHistoryView_t {
    uint offsetsAndSizes[2];
    char stringdata0[19];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CommandHistoryView_t::offsetsAndSizes) + ofs), len 
// The offset table holds two uints, so the name starts at byte 8, and its length is 18 without the
// NUL.
Q_CONSTINIT static const qt_meta_stringdata_CommandHistoryView_t qt_meta_stringdata_CommandHistoryView = {
    {
        QT_MOC_LITERAL(0, 18)   // "CommandHistoryView"
    },
    "CommandHistoryView"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_CommandHistoryView[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

Q_CONSTINIT const QMetaObject CommandHistoryView::staticMetaObject = { {
    QMetaObject::SuperData::link<QPlainTextEdit::staticMetaObject>(),
    qt_meta_stringdata_CommandHistoryView.offsetsAndSizes,
    qt_meta_data_CommandHistoryView,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CommandHistoryView_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CommandHistoryView, std::true_type>
    >,
    nullptr
} };

// With nothing to invoke or look up, the casts to void merely keep the compiler from warning about
// unused parameters.
void CommandHistoryView::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CommandHistoryView::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CommandHistoryView::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // When the name differs, QPlainTextEdit tries its own name and then its bases, so a cast to a
    // base type succeeds too.
    if (!strcmp(_clname, qt_meta_stringdata_CommandHistoryView.stringdata0))
        return static_cast<void*>(this);
    return QPlainTextEdit::qt_metacast(_clname);
}

int CommandHistoryView::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QPlainTextEdit::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_CommandWindowShell_t {
    uint offsetsAndSizes[6];
    char stringdata0[19];
    char stringdata1[19];
    char stringdata2[1];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CommandWindowShell_t::offsetsAndSizes) + ofs), len 
// Offsets count from the start of the struct, past 24 bytes of offset table. The signal name lies
// at 24 + 19 = 43, because the 18-character class name and its NUL take 19 bytes. A name of
// another length would shift the entries behind it.
Q_CONSTINIT static const qt_meta_stringdata_CommandWindowShell_t qt_meta_stringdata_CommandWindowShell = {
    {
        QT_MOC_LITERAL(0, 18),  // "CommandWindowShell"
        QT_MOC_LITERAL(19, 18),  // "drawingAidsToggled"
        QT_MOC_LITERAL(38, 0)   // ""
    },
    "CommandWindowShell",
    "drawingAidsToggled",
    ""
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The method row starts at index 14, right after the header, and holds six values, so its
// parameter list begins at 14 + 6 = 20. The 1 and 2 in the row are string table indexes for name
// and tag.
Q_CONSTINIT static const uint qt_meta_data_CommandWindowShell[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       1,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   20,    2, 0x06,    1 /* Public */,

 // signals: parameters
    QMetaType::Void,

       0        // eod
};

// The order of the metatypes matters: entry 0 is the class itself and entry 1 the signal's void
// return type, which is the initial offset given in the signal's row.
Q_CONSTINIT const QMetaObject CommandWindowShell::staticMetaObject = { {
    QMetaObject::SuperData::link<PaneShell::staticMetaObject>(),
    qt_meta_stringdata_CommandWindowShell.offsetsAndSizes,
    qt_meta_data_CommandWindowShell,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CommandWindowShell_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CommandWindowShell, std::true_type>,
        // method 'drawingAidsToggled'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

// Answers two requests: run a method by its local index, or turn a pointer to a signal into that
// index. Other requests and unknown indexes have no effect.
void CommandWindowShell::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        // The static cast needs _o to point to a CommandWindowShell; qt_metacall meets this by
        // passing its own this.
        auto *_t = static_cast<CommandWindowShell *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->drawingAidsToggled(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CommandWindowShell::*)();
            // Connecting with a pointer to member leads here: _a[1] points to the wanted member
            // pointer and _a[0] to the int result. Without a match the result stays as the caller
            // set it.
            if (_t _q_method = &CommandWindowShell::drawingAidsToggled; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
    (void)_a;
}

const QMetaObject *CommandWindowShell::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CommandWindowShell::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CommandWindowShell.stringdata0))
        return static_cast<void*>(this);
    return PaneShell::qt_metacast(_clname);
}

int CommandWindowShell::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = PaneShell::qt_metacall(_c, _id, _a);
    // A negative id means that a base class has already handled the call.
    if (_id < 0)
        return _id;
    // The id is now relative to this class: 0 emits drawingAidsToggled and returns -1, while 2 is
    // left alone and returns 1, ready for a subclass to interpret.
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // A default QMetaType reports that the signal has no argument type to register.
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void CommandWindowShell::drawingAidsToggled()
{
    // Index 0 is the signal's position within this class; the argument array may be null because
    // there are no parameters and no return value.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
