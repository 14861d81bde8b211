/****************************************************************************
** Meta object code from reading C++ file 'document.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/document.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'document.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Makes a QObject class and its two signals, one carrying a QString and one a bool, known to Qt at
// run time. The string, integer and type tables describe the signals, and staticMetaObject ties
// them to the dispatcher. Emitting packs the address of the argument into an array and hands it to
// QMetaObject::activate; a call by number unpacks the same layout in qt_static_metacall. Both
// directions depend on the signal order, 0 for the title and 1 for the modified state.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Signal names and parameter names are stored side by side, and the integer table refers to them
// by their position in this list, 0 to 5.
struct qt_meta_stringdata_CTarvexDoc_t {
    uint offsetsAndSizes[12];
    char stringdata0[11];
    char stringdata1[13];
    char stringdata2[1];
    char stringdata3[6];
    char stringdata4[16];
    char stringdata5[9];
};
// With 48 bytes of positions in front, "titleChanged" starts at 48 + 11 = 59 and "modified" at 48
// + 47 = 95.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CTarvexDoc_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_CTarvexDoc_t qt_meta_stringdata_CTarvexDoc = {
    {
        QT_MOC_LITERAL(0, 10),  // "CTarvexDoc"
        QT_MOC_LITERAL(11, 12),  // "titleChanged"
        QT_MOC_LITERAL(24, 0),  // ""
        QT_MOC_LITERAL(25, 5),  // "title"
        QT_MOC_LITERAL(31, 15),  // "modifiedChanged"
        QT_MOC_LITERAL(47, 8)   // "modified"
    },
    "CTarvexDoc",
    "titleChanged",
    "",
    "title",
    "modifiedChanged",
    "modified"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Two rows of six numbers fill indexes 14 to 25. The parameters of the first signal take 26 to 28
// and those of the second 29 to 31; in each group the last number is the string index of the
// parameter name, 3 for "title" and 5 for "modified".
Q_CONSTINIT static const uint qt_meta_data_CTarvexDoc[] = {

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
    QMetaType::Void, QMetaType::QString,    3,
    QMetaType::Void, QMetaType::Bool,    5,

       0        // eod
};

// Each signal adds its return type and then its argument type, so the lists start at entries 1 and
// 3 after the class itself. Adding a parameter would shift the offsets of the signals behind it.
Q_CONSTINIT const QMetaObject CTarvexDoc::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_CTarvexDoc.offsetsAndSizes,
    qt_meta_data_CTarvexDoc,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CTarvexDoc_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CTarvexDoc, std::true_type>,
        // method 'titleChanged'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'modifiedChanged'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>
    >,
    nullptr
} };

void CTarvexDoc::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CTarvexDoc *>(_o);
        (void)_t;
        switch (_id) {
        // The reference parameter binds to the caller's QString through the pointer, so no copy is
        // made and the string must stay alive until the call returns.
        case 0: _t->titleChanged((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        case 1: _t->modifiedChanged((*reinterpret_cast< std::add_pointer_t<bool>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CTarvexDoc::*)(const QString & );
            // The type alias has to repeat the signal's exact signature, since _a[1] is read as a
            // pointer to that member pointer type.
            if (_t _q_method = &CTarvexDoc::titleChanged; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (CTarvexDoc::*)(bool );
            if (_t _q_method = &CTarvexDoc::modifiedChanged; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
    }
}

const QMetaObject *CTarvexDoc::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CTarvexDoc::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CTarvexDoc.stringdata0))
        return static_cast<void*>(this);
    return QObject::qt_metacast(_clname);
}

int CTarvexDoc::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QObject is the direct base, so its own methods are counted off first and what is left starts
    // at 0 for this class.
    _id = QObject::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 2)
            qt_static_metacall(this, _c, _id, _a);
        // After handling, 0 and 1 turn into -2 and -1. Either value ends the search, as derived
        // classes test for less than zero.
        _id -= 2;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // QString and bool are both built into the meta type system, so nothing needs registering
        // for either signal.
        if (_id < 2)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 2;
    }
    return _id;
}

// SIGNAL 0
void CTarvexDoc::titleChanged(const QString & _t1)
{
    // Slot 0 would take a return value and is null for a void signal. The const is cast away only
    // because the array holds plain void pointers; std::addressof gives the true address even if a
    // type overloads the & operator.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}

// SIGNAL 1
void CTarvexDoc::modifiedChanged(bool _t1)
{
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    // Passes a pointer to the local bool, so directly connected receivers read it before this
    // function returns.
    QMetaObject::activate(this, &staticMetaObject, 1, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
