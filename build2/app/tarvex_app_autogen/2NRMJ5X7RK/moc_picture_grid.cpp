/****************************************************************************
** Meta object code from reading C++ file 'picture_grid.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/dialogs/picture_grid.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'picture_grid.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Connects a widget class with three signals to Qt's run-time type system. Signal numbers 0, 1 and
// 2 tie everything together: the rows of the integer table, the switch in qt_static_metacall, the
// results of the member pointer lookup and the calls to QMetaObject::activate all use the same
// order. Incoming calls by number go from qt_metacall to that switch. Outgoing emissions start in
// the signal bodies, and only tileDoubleClicked carries an argument.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Six strings need twelve uints. The texts follow one another without gaps, each taking its length
// plus one byte for the null.
struct qt_meta_stringdata_PictureGrid_t {
    uint offsetsAndSizes[12];
    char stringdata0[12];
    char stringdata1[18];
    char stringdata2[1];
    char stringdata3[6];
    char stringdata4[19];
    char stringdata5[12];
};
// The table in front takes 12 * 4 = 48 bytes, so "index" lies at 48 + 31 = 79 and "placesMoved" at
// 48 + 56 = 104.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_PictureGrid_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_PictureGrid_t qt_meta_stringdata_PictureGrid = {
    {
        QT_MOC_LITERAL(0, 11),  // "PictureGrid"
        QT_MOC_LITERAL(12, 17),  // "tileDoubleClicked"
        QT_MOC_LITERAL(30, 0),  // ""
        QT_MOC_LITERAL(31, 5),  // "index"
        QT_MOC_LITERAL(37, 18),  // "emptyDoubleClicked"
        QT_MOC_LITERAL(56, 11)   // "placesMoved"
    },
    "PictureGrid",
    "tileDoubleClicked",
    "",
    "index",
    "emptyDoubleClicked",
    "placesMoved"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Three rows of six numbers fill indexes 14 to 31, so parameters start at 32. The first signal
// uses three entries there, return type, argument type and the string index 3 for "index", which
// puts the next two signals at 35 and 36.
Q_CONSTINIT static const uint qt_meta_data_PictureGrid[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       3,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       3,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    1,   32,    2, 0x06,    1 /* Public */,
       4,    0,   35,    2, 0x06,    3 /* Public */,
       5,    0,   36,    2, 0x06,    4 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int,    3,
    QMetaType::Void,
    QMetaType::Void,

       0        // eod
};

// The last column of each signal row counts into this type list. Entry 0 is the class,
// tileDoubleClicked has entries 1 and 2 for void and int, and the other two signals follow at 3
// and 4.
Q_CONSTINIT const QMetaObject PictureGrid::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_PictureGrid.offsetsAndSizes,
    qt_meta_data_PictureGrid,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_PictureGrid_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<PictureGrid, std::true_type>,
        // method 'tileDoubleClicked'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'emptyDoubleClicked'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'placesMoved'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

void PictureGrid::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<PictureGrid *>(_o);
        (void)_t;
        switch (_id) {
        // Arguments begin at _a[1], as _a[0] is kept for a return value. The entry has to point to
        // a real int, which is read here and passed by value.
        case 0: _t->tileDoubleClicked((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        case 1: _t->emptyDoubleClicked(); break;
        case 2: _t->placesMoved(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (PictureGrid::*)(int );
            // The lookup tries each signal in turn. Member pointers are compared, not names, so
            // the signals stay distinct even where their signatures are the same, as with the two
            // that take no argument.
            if (_t _q_method = &PictureGrid::tileDoubleClicked; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (PictureGrid::*)();
            if (_t _q_method = &PictureGrid::emptyDoubleClicked; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
        {
            using _t = void (PictureGrid::*)();
            if (_t _q_method = &PictureGrid::placesMoved; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 2;
                return;
            }
        }
    }
}

const QMetaObject *PictureGrid::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *PictureGrid::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_PictureGrid.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int PictureGrid::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QWidget::qt_metacall(_c, _id, _a);
    // Below zero the call is finished, and going on would treat it as a method of this class.
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        // Numbers 0 to 2 belong here. Larger ones are meant for a derived class and are only
        // reduced.
        if (_id < 3)
            qt_static_metacall(this, _c, _id, _a);
        // The 3 is the method count of this class: 2 becomes -1 and counts as done, while 4
        // becomes 1, the second method of a derived class. It has to change together with the
        // number of signals.
        _id -= 3;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // Int is a built-in type that Qt already knows, so an empty QMetaType is the answer for
        // each of the three signals.
        if (_id < 3)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 3;
    }
    return _id;
}

// SIGNAL 0
void PictureGrid::tileDoubleClicked(int _t1)
{
    // The array holds addresses, not values. _t1 lives only during this call, which is enough for
    // direct connections; for queued ones Qt copies the argument.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}

// SIGNAL 1
void PictureGrid::emptyDoubleClicked()
{
    // Number 1 must match the second row of the integer table, or the listeners of another signal
    // would be called.
    QMetaObject::activate(this, &staticMetaObject, 1, nullptr);
}

// SIGNAL 2
void PictureGrid::placesMoved()
{
    QMetaObject::activate(this, &staticMetaObject, 2, nullptr);
}
// Balances the push at the top of the namespace block.
QT_WARNING_POP
QT_END_MOC_NAMESPACE
