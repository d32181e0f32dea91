#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8("[MirnKT3土工事]・メインメニュー"));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
