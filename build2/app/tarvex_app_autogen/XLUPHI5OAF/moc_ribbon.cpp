/****************************************************************************
** Meta object code from reading C++ file 'ribbon.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/ribbon/ribbon.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'ribbon.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Supplies the run-time type information and signal plumbing that Qt expects behind five ribbon
// widget classes. Each class gets a string table, an integer table that indexes it, and a static
// meta-object that ties both to the base class's meta-object. Calls made by id enter through the
// virtual qt_metacall, which lets the base class take its share of the ids first, and casts by
// class name climb the same chain. Four classes add no signals or slots, so they just pass ids on;
// TarvexRibbon adds one signal, which goes out through QMetaObject::activate.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Offsets and characters share one struct because the offsets are counted from its start. The 13
// bytes hold the 12 letters of the class name plus the terminating zero.
struct qt_meta_stringdata_RibbonTabBar_t {
    uint offsetsAndSizes[2];
    char stringdata0[13];
};
// Gives an offset and length pair. The text starts after the offsets array, so with two 4-byte
// uints the entry (0, 12) becomes offset 8, length 12. The macro is undefined after each table
// because the next class redefines it for its own struct.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_RibbonTabBar_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_RibbonTabBar_t qt_meta_stringdata_RibbonTabBar = {
    {
        QT_MOC_LITERAL(0, 12)   // "RibbonTabBar"
    },
    "RibbonTabBar"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The zero counts mean this class adds no methods, properties or enums of its own; lookups for
// those continue in QTabBar's meta-object.
Q_CONSTINIT static const uint qt_meta_data_RibbonTabBar[] = {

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

// The link to QTabBar's meta-object is what lets qobject_cast and inherits() see the base classes.
// The metatype array has just the class's own entry, as there are no method signatures to
// describe.
Q_CONSTINIT const QMetaObject RibbonTabBar::staticMetaObject = { {
    QMetaObject::SuperData::link<QTabBar::staticMetaObject>(),
    qt_meta_stringdata_RibbonTabBar.offsetsAndSizes,
    qt_meta_data_RibbonTabBar,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_RibbonTabBar_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<RibbonTabBar, std::true_type>
    >,
    nullptr
} };

// With no methods to dispatch there is nothing to do; the casts to void just silence
// unused-parameter warnings.
void RibbonTabBar::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *RibbonTabBar::metaObject() const
{
    // An object can be given a dynamic meta-object at run time, and that one wins; otherwise the
    // static one for the class is returned.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *RibbonTabBar::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // The comparison is by exact, case-sensitive class name. A name that is not this class goes to
    // the base, so asking a RibbonTabBar for "QTabBar" still succeeds, and an unknown name ends as
    // null.
    if (!strcmp(_clname, qt_meta_stringdata_RibbonTabBar.stringdata0))
        return static_cast<void*>(this);
    return QTabBar::qt_metacast(_clname);
}

int RibbonTabBar::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base subtracts the ids it owns. Nothing is claimed here, so what is left is returned
    // unchanged for a further derived class to interpret.
    _id = QTabBar::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_RibbonPanelWidget_t {
    uint offsetsAndSizes[2];
    char stringdata0[18];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_RibbonPanelWidget_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_RibbonPanelWidget_t qt_meta_stringdata_RibbonPanelWidget = {
    {
        QT_MOC_LITERAL(0, 17)   // "RibbonPanelWidget"
    },
    "RibbonPanelWidget"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_RibbonPanelWidget[] = {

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

// Here the parent is QWidget, and it must agree with the base used in qt_metacast and qt_metacall
// below, or casts and id numbering would follow different chains.
Q_CONSTINIT const QMetaObject RibbonPanelWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_RibbonPanelWidget.offsetsAndSizes,
    qt_meta_data_RibbonPanelWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_RibbonPanelWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<RibbonPanelWidget, std::true_type>
    >,
    nullptr
} };

void RibbonPanelWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *RibbonPanelWidget::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *RibbonPanelWidget::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // A match returns this converted to void*, so the caller must cast it back to exactly the
    // class it named.
    if (!strcmp(_clname, qt_meta_stringdata_RibbonPanelWidget.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int RibbonPanelWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QWidget::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_RibbonCategoryPage_t {
    uint offsetsAndSizes[2];
    char stringdata0[19];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_RibbonCategoryPage_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_RibbonCategoryPage_t qt_meta_stringdata_RibbonCategoryPage = {
    {
        QT_MOC_LITERAL(0, 18)   // "RibbonCategoryPage"
    },
    "RibbonCategoryPage"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Index 0 in the classname row refers to the first offset and length pair of the string table, not
// to a character position.
Q_CONSTINIT static const uint qt_meta_data_RibbonCategoryPage[] = {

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

Q_CONSTINIT const QMetaObject RibbonCategoryPage::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_RibbonCategoryPage.offsetsAndSizes,
    qt_meta_data_RibbonCategoryPage,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_RibbonCategoryPage_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<RibbonCategoryPage, std::true_type>
    >,
    nullptr
} };

void RibbonCategoryPage::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *RibbonCategoryPage::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *RibbonCategoryPage::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_RibbonCategoryPage.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int RibbonCategoryPage::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Ids are absolute across the whole inheritance chain on entry and relative to this class
    // after the base call.
    _id = QWidget::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_RibbonCategories_t {
    uint offsetsAndSizes[2];
    char stringdata0[17];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_RibbonCategories_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_RibbonCategories_t qt_meta_stringdata_RibbonCategories = {
    {
        QT_MOC_LITERAL(0, 16)   // "RibbonCategories"
    },
    "RibbonCategories"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_RibbonCategories[] = {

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

// The chain runs through QTabWidget, so its signals and properties stay reachable by name on a
// RibbonCategories object.
Q_CONSTINIT const QMetaObject RibbonCategories::staticMetaObject = { {
    QMetaObject::SuperData::link<QTabWidget::staticMetaObject>(),
    qt_meta_stringdata_RibbonCategories.offsetsAndSizes,
    qt_meta_data_RibbonCategories,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_RibbonCategories_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<RibbonCategories, std::true_type>
    >,
    nullptr
} };

void RibbonCategories::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *RibbonCategories::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *RibbonCategories::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_RibbonCategories.stringdata0))
        return static_cast<void*>(this);
    return QTabWidget::qt_metacast(_clname);
}

int RibbonCategories::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QTabWidget::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
// Four strings need eight offset entries, a pair for each. The character arrays lie back to back:
// 13 + 17 + 1 + 3 bytes.
struct qt_meta_stringdata_TarvexRibbon_t {
    uint offsetsAndSizes[8];
    char stringdata0[13];
    char stringdata1[17];
    char stringdata2[1];
    char stringdata3[3];
};
// The offsets array is now 32 bytes, so "commandTriggered" at text offset 13 is found at byte 45.
// Each text offset skips the previous string's terminating zero: 13 + 16 + 1 gives 30 for the
// empty string.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_TarvexRibbon_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_TarvexRibbon_t qt_meta_stringdata_TarvexRibbon = {
    {
        QT_MOC_LITERAL(0, 12),  // "TarvexRibbon"
        QT_MOC_LITERAL(13, 16),  // "commandTriggered"
        QT_MOC_LITERAL(30, 0),  // ""
        QT_MOC_LITERAL(31, 2)   // "id"
    },
    "TarvexRibbon",
    "commandTriggered",
    "",
    "id"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header fills 14 integers, so the single method row starts at index 14. That row takes six,
// which puts its parameters at index 20. In the row, 1 is the name "commandTriggered", 2 the empty
// tag and the last 1 the first metatype entry; the 3 after the parameter types names the argument
// "id".
Q_CONSTINIT static const uint qt_meta_data_TarvexRibbon[] = {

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
       1,    1,   20,    2, 0x06,    1 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int,    3,

       0        // eod
};

// The order of the metatype entries matters: entry 0 is the class, and the signal's row points to
// entry 1 for the void return, followed by int for the argument.
Q_CONSTINIT const QMetaObject TarvexRibbon::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_TarvexRibbon.offsetsAndSizes,
    qt_meta_data_TarvexRibbon,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_TarvexRibbon_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<TarvexRibbon, std::true_type>,
        // method 'commandTriggered'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

// Serves two requests: running a method by its class-relative id, and finding the id that belongs
// to a signal's member pointer. Unknown ids and other call kinds are ignored.
void TarvexRibbon::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<TarvexRibbon *>(_o);
        (void)_t;
        switch (_id) {
        // Slot 0 of the argument array is kept for a return value, so the first real argument is
        // at 1. Invoking a signal this way emits it.
        case 0: _t->commandTriggered((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (TarvexRibbon::*)(int );
            // Pointer-to-member connect() uses this to turn &TarvexRibbon::commandTriggered into
            // index 0. When nothing matches, the result is left as the caller set it.
            if (_t _q_method = &TarvexRibbon::commandTriggered; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *TarvexRibbon::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *TarvexRibbon::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_TarvexRibbon.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int TarvexRibbon::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QWidget::qt_metacall(_c, _id, _a);
    // A negative id means a base class has already handled the call, so it must not be dispatched
    // or reduced again.
    if (_id < 0)
        return _id;
    // One method is owned here, so id 0 is run and then becomes -1, which tells the caller it was
    // handled. An id of 3 would skip the call and leave as 2 for a derived class.
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // An empty QMetaType reports that no argument type needs registering, since int is built
        // into Qt's type system. The id is still reduced, to keep the numbering in step with the
        // invoke branch.
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void TarvexRibbon::commandTriggered(int _t1)
{
    // The null first slot stands for the void return. The second points at the parameter itself,
    // which lives only until this function returns; Qt copies the value for queued connections.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    // The 0 is the signal's index within this class, not the absolute id. Directly connected slots
    // run before activate returns, so emitting can re-enter the caller's code.
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
