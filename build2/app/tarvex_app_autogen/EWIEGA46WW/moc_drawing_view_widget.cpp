/****************************************************************************
** Meta object code from reading C++ file 'drawing_view_widget.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/drawing_view_widget.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'drawing_view_widget.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Describes two widget classes to Qt, one based on QOpenGLWidget and the other on QWidget, that
// share a second base, ViewHost. Neither adds signals or other numbered methods, so qt_metacall
// only forwards to the Qt base. The part that differs from a plain widget is qt_metacast, which
// also answers to the name "ViewHost". Code that holds either widget as a QObject can reach the
// shared interface in this way without knowing which of the two it has.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_DrawingViewWidget_t {
    uint offsetsAndSizes[2];
    char stringdata0[18];
};
// Yields the pair 8 and 17 for the class name: 8 bytes of table come before the text, and the null
// at the end is not counted.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_DrawingViewWidget_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_DrawingViewWidget_t qt_meta_stringdata_DrawingViewWidget = {
    {
        QT_MOC_LITERAL(0, 17)   // "DrawingViewWidget"
    },
    "DrawingViewWidget"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Only the QOpenGLWidget chain contributes methods, so numbering for a class derived from this one
// carries on directly after it.
Q_CONSTINIT static const uint qt_meta_data_DrawingViewWidget[] = {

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

// Only the Qt base is linked. ViewHost does not show up in this chain, so walking the meta objects
// will not find it.
Q_CONSTINIT const QMetaObject DrawingViewWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QOpenGLWidget::staticMetaObject>(),
    qt_meta_stringdata_DrawingViewWidget.offsetsAndSizes,
    qt_meta_data_DrawingViewWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_DrawingViewWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<DrawingViewWidget, std::true_type>
    >,
    nullptr
} };

// Kept as a valid target for the function pointer in staticMetaObject, though no method number
// leads to any work.
void DrawingViewWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *DrawingViewWidget::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *DrawingViewWidget::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_DrawingViewWidget.stringdata0))
        return static_cast<void*>(this);
    // The cast to ViewHost* must come before the change to void*, since a second base can lie at
    // another address than the widget itself. The caller has to convert the result back to
    // ViewHost*, not to the widget class.
    if (!strcmp(_clname, "ViewHost"))
        return static_cast< ViewHost*>(this);
    return QOpenGLWidget::qt_metacast(_clname);
}

int DrawingViewWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Whatever number comes back is passed on as it is; only the base classes can have acted on
    // it.
    _id = QOpenGLWidget::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_DrawingViewStandIn_t {
    uint offsetsAndSizes[2];
    char stringdata0[19];
};
// The class name has 18 letters, so the array behind this entry needs 19 chars and the stored pair
// is 8 and 18.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_DrawingViewStandIn_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_DrawingViewStandIn_t qt_meta_stringdata_DrawingViewStandIn = {
    {
        QT_MOC_LITERAL(0, 18)   // "DrawingViewStandIn"
    },
    "DrawingViewStandIn"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_DrawingViewStandIn[] = {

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

// The base link names QWidget here, not QOpenGLWidget, so Qt does not see the two view classes as
// related beyond QWidget.
Q_CONSTINIT const QMetaObject DrawingViewStandIn::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_DrawingViewStandIn.offsetsAndSizes,
    qt_meta_data_DrawingViewStandIn,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_DrawingViewStandIn_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<DrawingViewStandIn, std::true_type>
    >,
    nullptr
} };

void DrawingViewStandIn::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *DrawingViewStandIn::metaObject() const
{
    // Falls back to the one static object shared by all instances when this instance has no
    // dynamic meta object.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *DrawingViewStandIn::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_DrawingViewStandIn.stringdata0))
        return static_cast<void*>(this);
    // Gives the same answer to the same name as DrawingViewWidget does, which makes the two
    // interchangeable for code that asks for "ViewHost".
    if (!strcmp(_clname, "ViewHost"))
        return static_cast< ViewHost*>(this);
    // Names that are neither this class nor the interface are left to QWidget, which also covers
    // QObject.
    return QWidget::qt_metacast(_clname);
}

int DrawingViewStandIn::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QWidget::qt_metacall(_c, _id, _a);
    return _id;
}
// Restores the warning state saved before the tables.
QT_WARNING_POP
QT_END_MOC_NAMESPACE
