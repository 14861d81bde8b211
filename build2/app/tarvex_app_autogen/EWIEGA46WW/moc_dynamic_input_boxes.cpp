/****************************************************************************
** Meta object code from reading C++ file 'dynamic_input_boxes.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/dynamic_input_boxes.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'dynamic_input_boxes.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Registers a line edit class and a plain QObject class with Qt so that both can be identified and
// cast by name at run time. Neither declares numbered methods, so their dispatchers are empty and
// qt_metacall returns what the base leaves over. The QObject class also has a non-Qt-linked base,
// DynamicInputDisplay, which is reachable through qt_metacast but not through the chain of meta
// objects. The two class names differ only in their ending, so the exact string comparison
// matters.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// The arrays must keep this order, with the positions first, because the macro below measures the
// text from the end of the position table.
struct qt_meta_stringdata_DynamicInputBox_t {
    uint offsetsAndSizes[2];
    char stringdata0[16];
};
// For the 15 letters of the name this gives position 8 and length 15; the sixteenth char is the
// null.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_DynamicInputBox_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_DynamicInputBox_t qt_meta_stringdata_DynamicInputBox = {
    {
        QT_MOC_LITERAL(0, 15)   // "DynamicInputBox"
    },
    "DynamicInputBox"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// A start index of 0 beside a count of 0 is never followed, so the empty sections need no data
// before the end mark.
Q_CONSTINIT static const uint qt_meta_data_DynamicInputBox[] = {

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

// The true_type on the class entry asks for a complete type, which the included header provides.
Q_CONSTINIT const QMetaObject DynamicInputBox::staticMetaObject = { {
    QMetaObject::SuperData::link<QLineEdit::staticMetaObject>(),
    qt_meta_stringdata_DynamicInputBox.offsetsAndSizes,
    qt_meta_data_DynamicInputBox,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_DynamicInputBox_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<DynamicInputBox, std::true_type>
    >,
    nullptr
} };

void DynamicInputBox::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *DynamicInputBox::metaObject() const
{
    // Reads the private data of QObject directly, because the dynamic meta object belongs to the
    // instance and not to the class.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *DynamicInputBox::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // strcmp compares up to the null, so "DynamicInputBoxes" does not match here although it
    // begins with this name.
    if (!strcmp(_clname, qt_meta_stringdata_DynamicInputBox.stringdata0))
        return static_cast<void*>(this);
    return QLineEdit::qt_metacast(_clname);
}

int DynamicInputBox::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Signals inherited from QLineEdit, such as textChanged, are handled inside this call, since
    // the class adds none of its own.
    _id = QLineEdit::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_DynamicInputBoxes_t {
    uint offsetsAndSizes[2];
    char stringdata0[18];
};
// Needs its own definition because sizeof names the struct of this class; the earlier one was
// removed by #undef.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_DynamicInputBoxes_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_DynamicInputBoxes_t qt_meta_stringdata_DynamicInputBoxes = {
    {
        QT_MOC_LITERAL(0, 17)   // "DynamicInputBoxes"
    },
    "DynamicInputBoxes"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_DynamicInputBoxes[] = {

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

// The chain is short, straight to QObject, so this object is not a widget and the second base
// leaves no trace here.
Q_CONSTINIT const QMetaObject DynamicInputBoxes::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_DynamicInputBoxes.offsetsAndSizes,
    qt_meta_data_DynamicInputBoxes,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_DynamicInputBoxes_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<DynamicInputBoxes, std::true_type>
    >,
    nullptr
} };

void DynamicInputBoxes::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *DynamicInputBoxes::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *DynamicInputBoxes::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_DynamicInputBoxes.stringdata0))
        return static_cast<void*>(this);
    // Lets a caller with only a QObject pointer obtain the interface. The inner cast picks the
    // DynamicInputDisplay part of the object, whose address may differ from this, so the result is
    // valid only as that type.
    if (!strcmp(_clname, "DynamicInputDisplay"))
        return static_cast< DynamicInputDisplay*>(this);
    // Last step of the search: QObject checks its own name and returns null for one it does not
    // know.
    return QObject::qt_metacast(_clname);
}

int DynamicInputBoxes::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QObject counts off its own methods and properties; the remainder is handed on for a derived
    // class to interpret.
    _id = QObject::qt_metacall(_c, _id, _a);
    return _id;
}
// Matches the QT_WARNING_PUSH above, which keeps the muted deprecation warnings limited to this
// block.
QT_WARNING_POP
QT_END_MOC_NAMESPACE
