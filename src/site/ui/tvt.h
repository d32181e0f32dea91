#pragma once
// TVT: the window of the member-exchange site. It shows the state of a
// SiteClient and forwards its controls' events to it. Nothing is sent and
// the keyring is not read until the window is shown.
#include <QDialog>
#include <memory>

#include "site/site_client.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QStackedWidget;
class QWidget;

namespace mirn::site {

// A page of the site: its address and a button that opens it in the user's browser.
class PageView;

class TVT : public QDialog {
  Q_OBJECT
 public:
  // With no transport or store given, the window uses Qt Network and the keyring.
  explicit TVT(QWidget* owner = nullptr, SiteTransport* transport = nullptr, LoginStore* store = nullptr);
  ~TVT() override;

  SiteClient& Client() { return *client_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  QWidget* BuildApplicationForm();
  QWidget* BuildResumeForm();
  QWidget* BuildProjectForm();
  QWidget* BuildBidPanel();
  QPushButton* Button(const char* name, const char* caption, void (SiteClient::*action)());
  void Run(void (SiteClient::*action)());
  void Pull();
  void Push();

  std::unique_ptr<SiteTransport> ownTransport_;
  std::unique_ptr<LoginStore> ownStore_;
  std::unique_ptr<SiteClient> client_;
  bool pushing_ = false;

  // Left column.
  QWidget* left_ = nullptr;
  QComboBox* region_ = nullptr;
  QWidget* entry_ = nullptr;
  QLineEdit* password1_ = nullptr;
  QLineEdit* password2_ = nullptr;
  QCheckBox* savePassword_ = nullptr;
  QPushButton* bnEntry_ = nullptr;
  QLabel* memName_ = nullptr;
  QLabel* memStatus_ = nullptr;
  QLabel* memCode_ = nullptr;
  QLabel* memProTech_ = nullptr;
  QWidget* proxyPanel_ = nullptr;
  QLineEdit* proxyIp_ = nullptr;
  QLineEdit* proxyPort_ = nullptr;
  PageView* notice_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QWidget* listPanel_ = nullptr;
  QWidget* sortPanel_ = nullptr;
  QWidget* genrePanel_ = nullptr;
  QWidget* itemPanel_ = nullptr;
  QLabel* genreCaption_ = nullptr;
  QLabel* itemCaption_ = nullptr;
  QListWidget* listBox2_ = nullptr;
  QListWidget* listBox1_ = nullptr;
  QPushButton* bnInfPut_ = nullptr;
  QPushButton* bnInfGet_ = nullptr;
  QPushButton* bnRegistry_ = nullptr;
  QWidget* putRow_ = nullptr;
  QWidget* getRow_ = nullptr;

  // Right column.
  QWidget* formArea_ = nullptr;
  QLabel* title_ = nullptr;
  QStackedWidget* forms_ = nullptr;
  QWidget* applicationForm_ = nullptr;
  QWidget* resumeForm_ = nullptr;
  QWidget* projectForm_ = nullptr;
  QWidget* pagesForm_ = nullptr;
  QWidget* commentStrip_ = nullptr;
  QLabel* msgLabel_ = nullptr;
  QPlainTextEdit* msgText_ = nullptr;
  PageView* topPage_ = nullptr;
  PageView* bottomPage_ = nullptr;
  QWidget* panel12_ = nullptr;
  QPushButton* bnCheck_ = nullptr;
  QPushButton* bnMsgSend_ = nullptr;
  QPushButton* bnDelete_ = nullptr;
  QPushButton* bnRefToSample_ = nullptr;
  PageView* mainPage_ = nullptr;
  QWidget* bidPanel_ = nullptr;
  QLabel* bidTitle_ = nullptr;
  QLabel* commentCaption_ = nullptr;
  QPlainTextEdit* comment_ = nullptr;
  QButtonGroup* bidState_ = nullptr;
  QRadioButton* thirdAttachment_ = nullptr;
  QPushButton* bnAssign_ = nullptr;
  QPushButton* bnCancel_ = nullptr;
  QPushButton* bnEntryMsg_ = nullptr;

  // Application form.
  QLineEdit *edZip_, *edCity_, *edNum_, *edBldg_, *edOrg_, *edDept_, *edName_, *edTel_, *edFax_, *edEmail_,
      *edPassWord_, *edAbri_;
  QComboBox* cbPref_ = nullptr;
  // Resume form.
  QButtonGroup* rgMemStatus_ = nullptr;
  QWidget* memStatusBox_ = nullptr;
  QButtonGroup* rgState_ = nullptr;
  QLineEdit* edEstYear_ = nullptr;
  QComboBox* cbCareer_ = nullptr;
  QLineEdit *edCertification_, *edHistory_, *edSoftware_;
  QLineEdit* edAchieve_[3] = {};
  QLineEdit* edAppeal_[5] = {};
  QButtonGroup* rgOpenCondition_ = nullptr;
  // Project form.
  QButtonGroup* rgQzType_ = nullptr;
  QComboBox *cbPjType_, *cbPjArea_, *cbPjTerm_, *cbPjSubmit_, *cbPjPay_, *cbPjCost_;
  QLineEdit *edPjType_, *edPjArea_, *edPjTerm_, *edPjSubmit_, *edPjPay_, *edPjCost_;
  QLineEdit *edPjName_, *edPjGeneral1_, *edPjGeneral2_, *edPjContent1_, *edPjContent2_, *edPjContent3_,
      *edPjManType_, *edPjComment_;
  QButtonGroup* rgQzUpCond_ = nullptr;
};

}  // namespace mirn::site
