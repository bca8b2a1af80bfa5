/*
 * Connects an FTP client anonymously to the server held in one shared RFtpServer and opens a
 * folder there. NcbiServer returns the same function-static object on every call, so changing its
 * fields, as a test does with Port, redirects every later ConnectToNcbi.
 */
#include "NcbiFtp.h"

#include "FtpClient.h"
#include "VantorLog.h"

namespace seqmirror {

RFtpServer& NcbiServer() {
  static RFtpServer server;
  return server;
}

bool ConnectToNcbi(TFtpClient& FTP, const std::string& Folder, TRamLog& Log) {
  if (FTP.Connected()) return true;
  const RFtpServer& server = NcbiServer();
  Log.AddVerb("Connecting to " + server.Host);
  if (FTP.ProcessMessages) FTP.ProcessMessages();  // shows the line before the wait
  FTP.Host = server.Host;
  FTP.Port = server.Port;
  FTP.Username = "anonymous";
  FTP.Password = server.AnonymousPassword;
  if (!FTP.Connect()) {
    Log.AddError(FTP.LastError());
    Log.AddInfo("Please make sure your firewall/antivirus program is not blocking the Internet access.");
  }
  if (!FTP.Connected()) return false;
  if (!FTP.ChangeDir(Folder)) {
    Log.AddError("Cannot open the folder " + Folder + " on the server: " + FTP.LastError());
    // Disconnecting matters: a client left connected would make the next call return true at its
    // first check without ever opening the folder.
    FTP.Disconnect();
    return false;
  }
  Log.AddVerb(FTP.CanResume() ? "Resume is supported by the server" : "Resume not supported by the server");
  return true;
}

}  // namespace seqmirror
