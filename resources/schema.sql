-- Zarqen database schema.
-- Column order is part of the program's behaviour: INSERT column lists and the XML backup follow it.
-- Text compares ignoring case. Dates are kept as the text forms the program writes ("m/d/yyyy",
-- "m/d/yy", the short date form) and are ordered and compared through the function zqdate(),
-- which every connection of the program registers.
-- AUTOINCREMENT keys are never reused, so a stale reference never attaches to a new row.

CREATE TABLE Address (
  AddressKey INTEGER PRIMARY KEY AUTOINCREMENT,
  Address1 TEXT COLLATE NOCASE,
  Address2 TEXT COLLATE NOCASE,
  City TEXT COLLATE NOCASE,
  State TEXT COLLATE NOCASE,
  Zip TEXT COLLATE NOCASE,
  Country TEXT COLLATE NOCASE,
  Phone1 TEXT COLLATE NOCASE,
  Phone2 TEXT COLLATE NOCASE,
  Phone3 TEXT COLLATE NOCASE,
  Fax TEXT COLLATE NOCASE,
  Email1 TEXT COLLATE NOCASE,
  Email2 TEXT COLLATE NOCASE,
  URL1 TEXT COLLATE NOCASE,
  URL2 TEXT COLLATE NOCASE,
  EntryDate TEXT
);

CREATE TABLE Company (
  CompanyKey INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT COLLATE NOCASE,
  ShortName TEXT COLLATE NOCASE,
  AddressKey INTEGER,
  Industry TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE,
  EntryDate TEXT
);

CREATE TABLE Contact (
  ContactKey INTEGER PRIMARY KEY AUTOINCREMENT,
  FirstName TEXT COLLATE NOCASE,
  Middle TEXT COLLATE NOCASE,
  LastName TEXT COLLATE NOCASE,
  Title TEXT COLLATE NOCASE,
  AddressKey INTEGER,
  Department TEXT COLLATE NOCASE,
  ReportsTo TEXT COLLATE NOCASE,
  HiringMgr TEXT COLLATE NOCASE,
  BestMedium TEXT COLLATE NOCASE,
  ContactTime TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE,
  LastContact TEXT,
  EventKey INTEGER,
  ContactList TEXT COLLATE NOCASE,
  DocumentList TEXT COLLATE NOCASE,
  CompanyKey INTEGER,
  ContactLevel INTEGER,
  EntryDate TEXT
);

CREATE TABLE Position (
  PositionKey INTEGER PRIMARY KEY AUTOINCREMENT,
  Title TEXT COLLATE NOCASE,
  EntryDate TEXT,
  Responsibilities TEXT COLLATE NOCASE,
  Qualifications TEXT COLLATE NOCASE,
  Keyword TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE,
  Benefits TEXT COLLATE NOCASE,
  Location TEXT COLLATE NOCASE,
  CompanyResearch TEXT,
  CompanyResearchMedium INTEGER,
  PositionResearch TEXT,
  PositionResearchMedium INTEGER,
  InfoContact TEXT,
  InfoContactMedium INTEGER,
  InfoFollow TEXT,
  InfoFollowMedium INTEGER,
  PrepareCover TEXT,
  PrepareCoverMedium INTEGER,
  PrepareResume TEXT,
  PrepareResumeMedium INTEGER,
  SentResume TEXT,
  SentResumeMedium INTEGER,
  Response TEXT,
  ResponseMedium INTEGER,
  Interview TEXT,
  InterviewMedium INTEGER,
  FollowUp TEXT,
  FollowUpMedium INTEGER,
  Hired TEXT,
  HiredMedium INTEGER,
  PersonalRanking TEXT COLLATE NOCASE,
  OfferStatus TEXT COLLATE NOCASE,
  Source TEXT COLLATE NOCASE,
  ContactList TEXT COLLATE NOCASE,
  CompanyKey INTEGER,
  Expires TEXT
);

CREATE TABLE Document (
  ResumeKey INTEGER PRIMARY KEY AUTOINCREMENT,
  Document TEXT COLLATE NOCASE,
  Version TEXT COLLATE NOCASE,
  Target TEXT COLLATE NOCASE,
  Sent INTEGER,
  CreationDate TEXT,
  Style TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE,
  Path TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE
);

CREATE TABLE History (
  HistoryKey TEXT COLLATE NOCASE,
  ContactKey INTEGER,
  ContactCount INTEGER,
  Medium TEXT COLLATE NOCASE,
  Length TEXT COLLATE NOCASE,
  Topic TEXT COLLATE NOCASE,
  Details TEXT COLLATE NOCASE,
  Location TEXT COLLATE NOCASE,
  "Return" TEXT COLLATE NOCASE,
  NextCall TEXT,
  ContactDate TEXT,
  DocumentXfer INTEGER
);

CREATE TABLE Event (
  EventKey INTEGER PRIMARY KEY AUTOINCREMENT,
  Event TEXT COLLATE NOCASE,
  EventDate TEXT,
  EventTime TEXT COLLATE NOCASE,
  EventDuration TEXT COLLATE NOCASE,
  AMPM TEXT COLLATE NOCASE,
  Reminder1 TEXT COLLATE NOCASE,
  Reminder2 TEXT COLLATE NOCASE,
  Description TEXT COLLATE NOCASE,
  PositionKey INTEGER,
  ContactKey INTEGER,
  CompanyKey INTEGER,
  Medium TEXT COLLATE NOCASE,
  EventType TEXT COLLATE NOCASE,
  Complete TEXT COLLATE NOCASE
);

CREATE TABLE Question (
  QKey INTEGER,
  Question TEXT COLLATE NOCASE,
  AnswerCount INTEGER,
  AnswerPref INTEGER,
  Answers TEXT COLLATE NOCASE,
  AnswerType TEXT COLLATE NOCASE,
  ProfileType INTEGER
);

CREATE TABLE CProfile (
  CProfileKey INTEGER PRIMARY KEY AUTOINCREMENT,
  CompanyKey INTEGER,
  QAns TEXT COLLATE NOCASE,
  PR INTEGER,
  QCount INTEGER,
  TemplateKey INTEGER
);

CREATE TABLE JProfile (
  JProfileKey INTEGER PRIMARY KEY AUTOINCREMENT,
  PositionKey INTEGER,
  Qans TEXT COLLATE NOCASE,
  PR INTEGER,
  QCount INTEGER,
  TemplateKey INTEGER,
  CompanyKey INTEGER
);

CREATE TABLE Target (
  TargetKey INTEGER,
  Name TEXT COLLATE NOCASE,
  InDB TEXT COLLATE NOCASE,
  Contacted TEXT COLLATE NOCASE,
  Contacts INTEGER,
  Positions INTEGER,
  Flags TEXT COLLATE NOCASE,
  Business TEXT COLLATE NOCASE,
  Industry TEXT COLLATE NOCASE,
  Sector TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  Employees TEXT COLLATE NOCASE,
  Sales TEXT COLLATE NOCASE,
  ExecCEO TEXT COLLATE NOCASE,
  Exec1 TEXT COLLATE NOCASE,
  Exec2 TEXT COLLATE NOCASE,
  Exec3 TEXT COLLATE NOCASE,
  Exec4 TEXT COLLATE NOCASE,
  BusinessUnits TEXT COLLATE NOCASE,
  Public TEXT COLLATE NOCASE,
  TargetURL TEXT COLLATE NOCASE,
  Rank INTEGER,
  ProfileRank TEXT COLLATE NOCASE,
  CompanyKey INTEGER,
  EntryDate TEXT
);

CREATE TABLE UProfile (
  UProfileKey INTEGER PRIMARY KEY AUTOINCREMENT,
  Title TEXT COLLATE NOCASE,
  TimeStart TEXT COLLATE NOCASE,
  TimeEnd TEXT COLLATE NOCASE,
  Category TEXT COLLATE NOCASE,
  Function1 TEXT COLLATE NOCASE,
  Function2 TEXT COLLATE NOCASE,
  Function3 TEXT COLLATE NOCASE,
  "Index" TEXT COLLATE NOCASE,
  ExperienceTime INTEGER,
  Location TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE,
  Subcategory TEXT COLLATE NOCASE,
  Subtitle TEXT COLLATE NOCASE,
  TimeStartYear TEXT COLLATE NOCASE,
  TimeEndYear TEXT COLLATE NOCASE,
  EntryDate TEXT
);

CREATE TABLE Status (
  StatusKey INTEGER PRIMARY KEY AUTOINCREMENT,
  StatusDescription TEXT COLLATE NOCASE,
  StatusDate TEXT,
  StatusValue TEXT
);

-- Recovery copies: same columns, same names. Their keys are plain numbers: they hold the key of the
-- row they copy.
CREATE TABLE ContactRecovery (
  ContactKey INTEGER,
  FirstName TEXT COLLATE NOCASE,
  Middle TEXT COLLATE NOCASE,
  LastName TEXT COLLATE NOCASE,
  Title TEXT COLLATE NOCASE,
  AddressKey INTEGER,
  Department TEXT COLLATE NOCASE,
  ReportsTo TEXT COLLATE NOCASE,
  HiringMgr TEXT COLLATE NOCASE,
  BestMedium TEXT COLLATE NOCASE,
  ContactTime TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE,
  LastContact TEXT,
  EventKey INTEGER,
  ContactList TEXT COLLATE NOCASE,
  DocumentList TEXT COLLATE NOCASE,
  CompanyKey INTEGER,
  ContactLevel INTEGER,
  EntryDate TEXT
);

CREATE TABLE PositionRecovery (
  PositionKey INTEGER,
  Title TEXT COLLATE NOCASE,
  EntryDate TEXT,
  Responsibilities TEXT COLLATE NOCASE,
  Qualifications TEXT COLLATE NOCASE,
  Keyword TEXT COLLATE NOCASE,
  Notes TEXT COLLATE NOCASE,
  Benefits TEXT COLLATE NOCASE,
  Location TEXT COLLATE NOCASE,
  CompanyResearch TEXT,
  CompanyResearchMedium INTEGER,
  PositionResearch TEXT,
  PositionResearchMedium INTEGER,
  InfoContact TEXT,
  InfoContactMedium INTEGER,
  InfoFollow TEXT,
  InfoFollowMedium INTEGER,
  PrepareCover TEXT,
  PrepareCoverMedium INTEGER,
  PrepareResume TEXT,
  PrepareResumeMedium INTEGER,
  SentResume TEXT,
  SentResumeMedium INTEGER,
  Response TEXT,
  ResponseMedium INTEGER,
  Interview TEXT,
  InterviewMedium INTEGER,
  FollowUp TEXT,
  FollowUpMedium INTEGER,
  Hired TEXT,
  HiredMedium INTEGER,
  PersonalRanking TEXT COLLATE NOCASE,
  OfferStatus TEXT COLLATE NOCASE,
  Source TEXT COLLATE NOCASE,
  ContactList TEXT COLLATE NOCASE,
  CompanyKey INTEGER,
  Expires TEXT
);

CREATE TABLE EventRecovery (
  EventKey INTEGER,
  Event TEXT COLLATE NOCASE,
  EventDate TEXT,
  EventTime TEXT COLLATE NOCASE,
  EventDuration TEXT COLLATE NOCASE,
  AMPM TEXT COLLATE NOCASE,
  Reminder1 TEXT COLLATE NOCASE,
  Reminder2 TEXT COLLATE NOCASE,
  Description TEXT COLLATE NOCASE,
  PositionKey INTEGER,
  ContactKey INTEGER,
  CompanyKey INTEGER,
  Medium TEXT COLLATE NOCASE,
  EventType TEXT COLLATE NOCASE,
  Complete TEXT COLLATE NOCASE
);

CREATE TABLE TargetRecovery (
  TargetKey INTEGER,
  Name TEXT COLLATE NOCASE,
  InDB TEXT COLLATE NOCASE,
  Contacted TEXT COLLATE NOCASE,
  Contacts INTEGER,
  Positions INTEGER,
  Flags TEXT COLLATE NOCASE,
  Business TEXT COLLATE NOCASE,
  Industry TEXT COLLATE NOCASE,
  Sector TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  Employees TEXT COLLATE NOCASE,
  Sales TEXT COLLATE NOCASE,
  ExecCEO TEXT COLLATE NOCASE,
  Exec1 TEXT COLLATE NOCASE,
  Exec2 TEXT COLLATE NOCASE,
  Exec3 TEXT COLLATE NOCASE,
  Exec4 TEXT COLLATE NOCASE,
  BusinessUnits TEXT COLLATE NOCASE,
  Public TEXT COLLATE NOCASE,
  TargetURL TEXT COLLATE NOCASE,
  Rank INTEGER,
  ProfileRank TEXT COLLATE NOCASE,
  CompanyKey INTEGER,
  EntryDate TEXT
);

-- Lookups the screens run on every selection.
CREATE INDEX CompanyName ON Company(Name);
CREATE INDEX ContactCompany ON Contact(CompanyKey);
CREATE INDEX PositionCompany ON Position(CompanyKey);
CREATE INDEX HistoryContact ON History(ContactKey);
CREATE INDEX StatusName ON Status(StatusDescription);
-- Lookups of the contact import, once per staged contact.
CREATE INDEX AddressStreet ON Address(Address1);
CREATE INDEX ContactName ON Contact(LastName, FirstName);
