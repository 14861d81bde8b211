/****************************************************************************
** Meta object code from reading C++ file 'property_grid.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../properties/property_grid.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'property_grid.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Supplies the Qt meta-object of PropertyGrid: the string and integer tables, the overrides Qt
// uses to inspect and call the class, and the body of its signal itemChanged(int). Emitting the
// signal goes to QMetaObject::activate with local index 0. Calls by index arrive at qt_metacall,
// which lets QWidget take its share first and passes the rest to qt_static_metacall. The tables,
// the switch cases and the index passed to activate must agree, so a change to the signal belongs
// in property_grid.h, with moc run again.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Four offset and length pairs come first, then one array per string, each a byte longer than its
// text for the closing NUL.
struct qt_meta_stringdata_PropertyGrid_t {
    uint offsetsAndSizes[8];
    char stringdata0[13];
    char stringdata1[12];
    char stringdata2[1];
    char stringdata3[7];
};
// Offsets count from the start of the struct, so the 32 bytes of the eight uints are added:
// "itemChanged" begins at 32 + 13 = 45.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_PropertyGrid_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_PropertyGrid_t qt_meta_stringdata_PropertyGrid = {
    {
        QT_MOC_LITERAL(0, 12),  // "PropertyGrid"
        QT_MOC_LITERAL(13, 11),  // "itemChanged"
        QT_MOC_LITERAL(25, 0),  // ""
        QT_MOC_LITERAL(26, 6)   // "itemId"
    },
    "PropertyGrid",
    "itemChanged",
    "",
    "itemId"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header fills 14 uints, so the method row starts at index 14; the row takes six, so its
// parameters start at 20. Names are string indexes: 1 is "itemChanged", 3 is "itemId".
Q_CONSTINIT static const uint qt_meta_data_PropertyGrid[] = {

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

Q_CONSTINIT const QMetaObject PropertyGrid::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_PropertyGrid.offsetsAndSizes,
    qt_meta_data_PropertyGrid,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_PropertyGrid_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<PropertyGrid, std::true_type>,
        // method 'itemChanged'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

void PropertyGrid::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<PropertyGrid *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->itemChanged((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (PropertyGrid::*)(int );
            // Matches a member pointer to its local index, as pointer-based connects need. Without
            // a match *result keeps the value the caller gave it.
            if (_t _q_method = &PropertyGrid::itemChanged; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *PropertyGrid::metaObject() const
{
    // A dynamic meta-object installed on this instance takes precedence over the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *PropertyGrid::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_PropertyGrid.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int PropertyGrid::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QWidget subtracts its own method count, so a remaining id is local to this class; a negative
    // one was already handled.
    _id = QWidget::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        // Leaves a derived class its own local id; id 0, handled here, comes back as -1.
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void PropertyGrid::itemChanged(int _t1)
{
    // Slot 0 would receive a return value and is null for a void signal; slot 1 points at the
    // parameter itself, valid until activate returns.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
