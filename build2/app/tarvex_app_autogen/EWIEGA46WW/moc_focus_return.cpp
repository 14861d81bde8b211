/****************************************************************************
** Meta object code from reading C++ file 'focus_return.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/focus_return.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'focus_return.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives FocusReturn the run-time type information Qt expects of a QObject subclass: its class
// name, a link to QObject's meta-object and the virtual hooks behind metaObject(), qobject_cast
// and calls by index. The string table and the integer table are tied together by
// staticMetaObject, which the hooks refer to. The tables list no signals, slots or properties for
// this class, so lookups and calls pass on to QObject.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// The characters sit directly behind the offset table in one struct, so a string is found by its
// byte distance from the struct's start.
struct qt_meta_stringdata_FocusReturn_t {
    uint offsetsAndSizes[2];
    char stringdata0[12];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_FocusReturn_t::offsetsAndSizes) + ofs), len 
// The offset works out as 8 (two 4-byte uints) + 0; the length 11 leaves out the NUL that makes
// stringdata0 12 bytes.
Q_CONSTINIT static const qt_meta_stringdata_FocusReturn_t qt_meta_stringdata_FocusReturn = {
    {
        QT_MOC_LITERAL(0, 11)   // "FocusReturn"
    },
    "FocusReturn"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_FocusReturn[] = {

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

Q_CONSTINIT const QMetaObject FocusReturn::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_FocusReturn.offsetsAndSizes,
    qt_meta_data_FocusReturn,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_FocusReturn_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<FocusReturn, std::true_type>
    >,
    nullptr
} };

void FocusReturn::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *FocusReturn::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *FocusReturn::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // Names are compared by content, not by address; one that differs is passed up to QObject.
    if (!strcmp(_clname, qt_meta_stringdata_FocusReturn.stringdata0))
        return static_cast<void*>(this);
    return QObject::qt_metacast(_clname);
}

int FocusReturn::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // No id is subtracted afterwards, because this class has no methods to claim one.
    _id = QObject::qt_metacall(_c, _id, _a);
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
