/****************************************************************************
** Meta object code from reading C++ file 'application_menu.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/ribbon/application_menu.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'application_menu.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Connects ApplicationMenu, a QMenu subclass, to Qt's meta-object system so that its signals
// commandTriggered(int) and recentChosen(QString) can be connected, looked up and emitted.
// Emitting packs the address of the argument into an array for QMetaObject::activate. In the other
// direction, qt_metacall strips the ids of the base classes and qt_static_metacall unpacks such an
// array to call the signal. The local indexes 0 and 1 have to agree between the tables, the
// dispatcher and the signal bodies.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_ApplicationMenu_t {
    uint offsetsAndSizes[12];
    char stringdata0[16];
    char stringdata1[17];
    char stringdata2[1];
    char stringdata3[3];
    char stringdata4[13];
    char stringdata5[5];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_ApplicationMenu_t::offsetsAndSizes) + ofs), len 
// The 12 uints take 48 bytes, so "recentChosen" is found at 48 + 37 = 85. The zero-length entry
// still takes one byte for its NUL, which is why "id" follows at 34 and not 33.
Q_CONSTINIT static const qt_meta_stringdata_ApplicationMenu_t qt_meta_stringdata_ApplicationMenu = {
    {
        QT_MOC_LITERAL(0, 15),  // "ApplicationMenu"
        QT_MOC_LITERAL(16, 16),  // "commandTriggered"
        QT_MOC_LITERAL(33, 0),  // ""
        QT_MOC_LITERAL(34, 2),  // "id"
        QT_MOC_LITERAL(37, 12),  // "recentChosen"
        QT_MOC_LITERAL(50, 4)   // "path"
    },
    "ApplicationMenu",
    "commandTriggered",
    "",
    "id",
    "recentChosen",
    "path"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Two rows of six values follow the 14 header values, so parameters begin at 14 + 12 = 26. The
// first list takes three values (return type, argument type, name index), which puts the second at
// 29.
Q_CONSTINIT static const uint qt_meta_data_ApplicationMenu[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       2,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       2,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    1,   26,    2, 0x06,    1 /* Public */,
       4,    1,   29,    2, 0x06,    3 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int,    3,
    QMetaType::Void, QMetaType::QString,    5,

       0        // eod
};

// Row offsets 1 and 3 point into this list: entry 0 is the class, entries 1 and 2 are void and
// int, entries 3 and 4 void and const QString &.
Q_CONSTINIT const QMetaObject ApplicationMenu::staticMetaObject = { {
    QMetaObject::SuperData::link<QMenu::staticMetaObject>(),
    qt_meta_stringdata_ApplicationMenu.offsetsAndSizes,
    qt_meta_data_ApplicationMenu,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_ApplicationMenu_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<ApplicationMenu, std::true_type>,
        // method 'commandTriggered'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'recentChosen'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>
    >,
    nullptr
} };

void ApplicationMenu::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<ApplicationMenu *>(_o);
        (void)_t;
        switch (_id) {
        // Arguments start at _a[1], because _a[0] is kept for a return value.
        case 0: _t->commandTriggered((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        // The slot must point to a live QString; the signal takes it by const reference, so no
        // copy is made here.
        case 1: _t->recentChosen((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (ApplicationMenu::*)(int );
            if (_t _q_method = &ApplicationMenu::commandTriggered; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (ApplicationMenu::*)(const QString & );
            // The signal's type differs from the one above, so the caller's pointer is read again
            // as a member pointer taking const QString &.
            if (_t _q_method = &ApplicationMenu::recentChosen; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
    }
}

const QMetaObject *ApplicationMenu::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *ApplicationMenu::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_ApplicationMenu.stringdata0))
        return static_cast<void*>(this);
    return QMenu::qt_metacast(_clname);
}

int ApplicationMenu::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QMenu::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    // Worked example: a remaining id of 1 emits recentChosen and returns -1 as handled; an id of 3
    // skips the call and returns 1 for a subclass.
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 2)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 2;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 2)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 2;
    }
    return _id;
}

// SIGNAL 0
void ApplicationMenu::commandTriggered(int _t1)
{
    // The array holds the address of the parameter itself, so it is valid just for the duration of
    // activate; queued connections copy the value before this returns.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}

// SIGNAL 1
void ApplicationMenu::recentChosen(const QString & _t1)
{
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    // The 1 selects the second signal row and must equal the index that qt_static_metacall reports
    // for recentChosen.
    QMetaObject::activate(this, &staticMetaObject, 1, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
