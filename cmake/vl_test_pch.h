// Precompiled header of the test programs: the shared one, the test framework and the widgets most tests drive.
// QTest stays out: it reads a definition that differs per test program.
#pragma once
#ifdef __cplusplus
#include "vl_pch.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#endif
