/****************************************************************************
** Meta object code from reading C++ file 'property_grid_editors.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../properties/property_grid_editors.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'property_grid_editors.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Supplies the Qt meta-objects of three editor widgets, each with one signal: GridInPlaceEdit
// emits a QString, GridComboCompletion and GridColorPopup an int. The three sections follow the
// same pattern and share no data. An emitted signal packs its argument into a pointer array and
// hands it to QMetaObject::activate; a call by index goes through qt_metacall, where the base
// class takes its ids first, and on to qt_static_metacall, which unpacks the same array. Local
// index 0 stands for the signal in the tables, the switch and the activate call, so these must
// change together.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Holds the class, signal and parameter names in one constant block. The order of the arrays
// matters, because the offsets are worked out from their sizes.
struct qt_meta_stringdata_GridInPlaceEdit_t {
    uint offsetsAndSizes[8];
    char stringdata0[16];
    char stringdata1[13];
    char stringdata2[1];
    char stringdata3[5];
};
// Expands to two values, an offset from the start of the struct and a length without the NUL. It
// names this struct, so it is undefined after use and defined again for the next class.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_GridInPlaceEdit_t::offsetsAndSizes) + ofs), len 
// Each offset is the previous one plus the text length and its NUL: 0 + 15 + 1 = 16 for
// "editAccepted", 16 + 12 + 1 = 29 for the next entry.
Q_CONSTINIT static const qt_meta_stringdata_GridInPlaceEdit_t qt_meta_stringdata_GridInPlaceEdit = {
    {
        QT_MOC_LITERAL(0, 15),  // "GridInPlaceEdit"
        QT_MOC_LITERAL(16, 12),  // "editAccepted"
        QT_MOC_LITERAL(29, 0),  // ""
        QT_MOC_LITERAL(30, 4)   // "text"
    },
    "GridInPlaceEdit",
    "editAccepted",
    "",
    "text"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Read by position. The signal row at index 14 says: name 1, one argument, parameters at 20, tag
// 2, flags, metatypes from 1. At 20 come the return type, the argument type and the argument's
// name, string 3.
Q_CONSTINIT static const uint qt_meta_data_GridInPlaceEdit[] = {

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
    QMetaType::Void, QMetaType::QString,    3,

       0        // eod
};

// Links to the QLineEdit meta-object, so lookups for inherited signals and properties continue
// there. In the metatype list entry 0 is the class itself, which is why the signal's types start
// at 1: void, then QString.
Q_CONSTINIT const QMetaObject GridInPlaceEdit::staticMetaObject = { {
    QMetaObject::SuperData::link<QLineEdit::staticMetaObject>(),
    qt_meta_stringdata_GridInPlaceEdit.offsetsAndSizes,
    qt_meta_data_GridInPlaceEdit,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_GridInPlaceEdit_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<GridInPlaceEdit, std::true_type>,
        // method 'editAccepted'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>
    >,
    nullptr
} };

// The layout of _a depends on _c. For an invocation _a[1] points at the argument; for
// IndexOfMethod _a[0] points at the int result and _a[1] at a member pointer, and _o is not used.
void GridInPlaceEdit::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<GridInPlaceEdit *>(_o);
        (void)_t;
        switch (_id) {
        // The signal takes a const reference, but the slot holds a plain QString pointer, so the
        // text is passed on without a copy here.
        case 0: _t->editAccepted((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (GridInPlaceEdit::*)(const QString & );
            // The alias spells out the exact signature, since the raw pointer in _a[1] carries no
            // type of its own.
            if (_t _q_method = &GridInPlaceEdit::editAccepted; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *GridInPlaceEdit::metaObject() const
{
    // The null test picks the static object in the ordinary case; a dynamic one is present only if
    // something has installed it on this instance.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// Casts by class name, as qobject_cast to an interface and QObject::inherits rely on; an unknown
// name climbs through QLineEdit and its bases.
void *GridInPlaceEdit::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_GridInPlaceEdit.stringdata0))
        return static_cast<void*>(this);
    return QLineEdit::qt_metacast(_clname);
}

int GridInPlaceEdit::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Must run before the local tests: ids are numbered from the root class down, and only after
    // this call does 0 mean editAccepted.
    _id = QLineEdit::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // An empty QMetaType reports that this argument has no type to register on demand.
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void GridInPlaceEdit::editAccepted(const QString & _t1)
{
    // Receivers are meant to treat the argument as read-only; the const_cast is there only because
    // activate takes void pointers. Queued connections copy the value before this call returns.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
namespace {
// The arrays are sized to this class's names: 20 bytes for the 19 letters of "GridComboCompletion"
// and its NUL.
struct qt_meta_stringdata_GridComboCompletion_t {
    uint offsetsAndSizes[8];
    char stringdata0[20];
    char stringdata1[11];
    char stringdata2[1];
    char stringdata3[6];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_GridComboCompletion_t::offsetsAndSizes) + ofs), len 
// Here the running offsets are 0, 20, 31 and 32; "listChoice" takes 10 characters and a NUL, hence
// 20 + 11 = 31.
Q_CONSTINIT static const qt_meta_stringdata_GridComboCompletion_t qt_meta_stringdata_GridComboCompletion = {
    {
        QT_MOC_LITERAL(0, 19),  // "GridComboCompletion"
        QT_MOC_LITERAL(20, 10),  // "listChoice"
        QT_MOC_LITERAL(31, 0),  // ""
        QT_MOC_LITERAL(32, 5)   // "index"
    },
    "GridComboCompletion",
    "listChoice",
    "",
    "index"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The argument type is Int and its name is string 3, "index". The closing 0 marks the end of the
// data.
Q_CONSTINIT static const uint qt_meta_data_GridComboCompletion[] = {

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

// The superdata link must name the direct base, QComboBox, the same class that qt_metacast and
// qt_metacall fall back to.
Q_CONSTINIT const QMetaObject GridComboCompletion::staticMetaObject = { {
    QMetaObject::SuperData::link<QComboBox::staticMetaObject>(),
    qt_meta_stringdata_GridComboCompletion.offsetsAndSizes,
    qt_meta_data_GridComboCompletion,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_GridComboCompletion_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<GridComboCompletion, std::true_type>,
        // method 'listChoice'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

void GridComboCompletion::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<GridComboCompletion *>(_o);
        (void)_t;
        switch (_id) {
        // Reads the int through the pointer in _a[1]; calling the signal this way emits it, as a
        // direct call would.
        case 0: _t->listChoice((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (GridComboCompletion::*)(int );
            if (_t _q_method = &GridComboCompletion::listChoice; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *GridComboCompletion::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *GridComboCompletion::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // Compares text, not addresses, so a name built at run time matches as well.
    if (!strcmp(_clname, qt_meta_stringdata_GridComboCompletion.stringdata0))
        return static_cast<void*>(this);
    return QComboBox::qt_metacast(_clname);
}

int GridComboCompletion::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The combo box's own signals and slots are served in this call and come back as a negative
    // id.
    _id = QComboBox::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        // With one local method, id 0 becomes -1 and id 1 becomes 0, the first method of a class
        // derived from this one.
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void GridComboCompletion::listChoice(int _t1)
{
    // Takes the address of the by-value parameter, so direct receivers read it while this frame is
    // still alive.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
namespace {
// A separate table although two of its names also occur in the combo's, because each meta-object
// needs offsets into its own block.
struct qt_meta_stringdata_GridColorPopup_t {
    uint offsetsAndSizes[8];
    char stringdata0[15];
    char stringdata1[11];
    char stringdata2[1];
    char stringdata3[6];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_GridColorPopup_t::offsetsAndSizes) + ofs), len 
// The shorter class name moves everything after it: "listChoice" begins at 15, the next entry at
// 26 and "index" at 27.
Q_CONSTINIT static const qt_meta_stringdata_GridColorPopup_t qt_meta_stringdata_GridColorPopup = {
    {
        QT_MOC_LITERAL(0, 14),  // "GridColorPopup"
        QT_MOC_LITERAL(15, 10),  // "listChoice"
        QT_MOC_LITERAL(26, 0),  // ""
        QT_MOC_LITERAL(27, 5)   // "index"
    },
    "GridColorPopup",
    "listChoice",
    "",
    "index"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Same numbers as in the combo's table, but the string indexes resolve against this class's own
// strings.
Q_CONSTINIT static const uint qt_meta_data_GridColorPopup[] = {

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

// Built on QWidget directly, so the popup has none of the combo box's meta-methods.
Q_CONSTINIT const QMetaObject GridColorPopup::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_GridColorPopup.offsetsAndSizes,
    qt_meta_data_GridColorPopup,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_GridColorPopup_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<GridColorPopup, std::true_type>,
        // method 'listChoice'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

void GridColorPopup::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<GridColorPopup *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->listChoice((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (GridColorPopup::*)(int );
            // The member pointer type includes the class, so the listChoice of GridComboCompletion
            // is a different signal and is looked up in its own function.
            if (_t _q_method = &GridColorPopup::listChoice; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *GridColorPopup::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *GridColorPopup::qt_metacast(const char *_clname)
{
    // A null name is refused before strcmp, which must not be given one.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_GridColorPopup.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int GridColorPopup::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // An id still at or above zero after QWidget has taken its methods off belongs to this class
    // or one derived from it.
    _id = QWidget::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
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
void GridColorPopup::listChoice(int _t1)
{
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    // The 0 is relative to this class; Qt adds the signals of the base classes itself.
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
