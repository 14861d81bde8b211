/****************************************************************************
** Meta object code from reading C++ file 'layer_combo.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/ribbon/layer_combo.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'layer_combo.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Provides the Qt type information and call hooks for CExtRibbonComboBox, a QComboBox subclass
// with one parameterless signal, listClosed. The tables name the class and signal, and
// staticMetaObject links them to the QComboBox data. Emission runs from listClosed() to
// QMetaObject::activate, while a call by index runs from qt_metacall through the base class to
// qt_static_metacall.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_CExtRibbonComboBox_t {
    uint offsetsAndSizes[6];
    char stringdata0[19];
    char stringdata1[11];
    char stringdata2[1];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CExtRibbonComboBox_t::offsetsAndSizes) + ofs), len 
// With six uints in front, the strings start at byte 24: the class name at 24, "listClosed" at 24
// + 19 = 43 and the empty string at 24 + 30 = 54.
Q_CONSTINIT static const qt_meta_stringdata_CExtRibbonComboBox_t qt_meta_stringdata_CExtRibbonComboBox = {
    {
        QT_MOC_LITERAL(0, 18),  // "CExtRibbonComboBox"
        QT_MOC_LITERAL(19, 10),  // "listClosed"
        QT_MOC_LITERAL(30, 0)   // ""
    },
    "CExtRibbonComboBox",
    "listClosed",
    ""
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The method count and the signal count are both 1, so the single row at index 14 is a signal; its
// parameter list at index 20 holds nothing but the return type.
Q_CONSTINIT static const uint qt_meta_data_CExtRibbonComboBox[] = {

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

// QComboBox's own signals stay reachable through the link to its meta-object, and its method ids
// come before those of this class.
Q_CONSTINIT const QMetaObject CExtRibbonComboBox::staticMetaObject = { {
    QMetaObject::SuperData::link<QComboBox::staticMetaObject>(),
    qt_meta_stringdata_CExtRibbonComboBox.offsetsAndSizes,
    qt_meta_data_CExtRibbonComboBox,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CExtRibbonComboBox_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CExtRibbonComboBox, std::true_type>,
        // method 'listClosed'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

void CExtRibbonComboBox::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CExtRibbonComboBox *>(_o);
        (void)_t;
        switch (_id) {
        // Invoking the signal by index emits it, which is how a signal can itself be the target of
        // a connection.
        case 0: _t->listClosed(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CExtRibbonComboBox::*)();
            // Member pointers are compared by value, and a match reports the local index 0, not
            // the index within the full inheritance chain.
            if (_t _q_method = &CExtRibbonComboBox::listClosed; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
    (void)_a;
}

const QMetaObject *CExtRibbonComboBox::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CExtRibbonComboBox::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CExtRibbonComboBox.stringdata0))
        return static_cast<void*>(this);
    return QComboBox::qt_metacast(_clname);
}

int CExtRibbonComboBox::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QComboBox::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    // Subtracting 1 removes this class's share of the ids: 0 becomes -1, meaning handled, and 1
    // becomes 0, the first id of a subclass.
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void CExtRibbonComboBox::listClosed()
{
    // Receivers on direct connections run inside this call, before listClosed() returns to the
    // code that emitted it.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
